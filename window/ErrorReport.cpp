// The error box: error icon, OK button, captioned with the application's title.
#include "window/ErrorReport.h"

#include "programs/ReportText.h"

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

} // namespace

void SetExceptionReport(ExceptionReport report)
{
    CurrentReport() = report ? std::move(report) : ExceptionReport(ShowErrorBox);
}

void ShowException(const std::exception &error)
{
    const std::string text = programs::ReportText(error.what());
    // A copy, so that a report which replaces itself does not pull the running function from under itself.
    const ExceptionReport report = CurrentReport();
    report(text);
}

} // namespace window
