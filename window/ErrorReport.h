// The application's default exception report. Exceptions never travel into Qt's event loop: every handler the
// platform calls runs under RunReported, which hands an escaping exception's message to the current report.
// The report shows a modal error box; tests replace it to capture the text instead.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace window {

// Receives the finished text of the error box (UTF-8).
using ExceptionReport = std::function<void(const std::string &text)>;

// Installs report as the application's report; an empty function restores the error box.
void SetExceptionReport(ExceptionReport report);

// Reports error through the current report.
void ShowException(const std::exception &error);

// Runs handler and reports whatever it throws; the window stays usable afterwards.
template <typename Handler> void RunReported(Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowException(error);
    }
}

} // namespace window
