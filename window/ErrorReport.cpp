// The error box: error icon, OK button, captioned with the application's title.
#include "window/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace window {
namespace {

void ShowErrorBox(const std::string &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

ExceptionReport &CurrentReport()
{
    static ExceptionReport report = ShowErrorBox;
    return report;
}

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void SetExceptionReport(ExceptionReport report)
{
    CurrentReport() = report ? std::move(report) : ExceptionReport(ShowErrorBox);
}

// The last character is found by its lead byte. Every byte that starts a multi-byte UTF-8 character is above
// 0x7F, so any non-ASCII last character, a Japanese one included, sorts after ".".
std::string ReportText(const std::string &message)
{
    std::size_t last = message.size();
    while (last > 0 && IsUtf8Continuation(message[last - 1])) {
        --last;
    }
    const bool continuationsOnly = last == 0 && !message.empty();
    const bool afterPeriod = continuationsOnly || (last > 0 && static_cast<unsigned char>(message[last - 1]) >
                                                                   static_cast<unsigned char>('.'));
    return afterPeriod ? message + "." : message;
}

void ShowException(const std::exception &error)
{
    const std::string text = ReportText(error.what());
    // A copy, so that a report which replaces itself does not pull the running function from under itself.
    const ExceptionReport report = CurrentReport();
    report(text);
}

} // namespace window
