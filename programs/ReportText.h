// The text of the application's error report, shared by the window's error box and barcode-encode's standard
// error, so that both show a failure in the same words.
#pragma once

#include <string>

namespace programs {

// The text the box shows for message: "." is appended when the message's last character sorts after ".".
std::string ReportText(const std::string &message);

} // namespace programs
