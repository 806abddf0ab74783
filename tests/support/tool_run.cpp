// Running barcode-encode through QProcess.
#include "support/tool_run.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace support {

ToolRun RunTool(const std::vector<std::string> &args, const std::string &input, const QString &directory)
{
    QProcess process;
    QStringList arguments;
    for (const std::string &arg : args) {
        arguments << QString::fromStdString(arg);
    }
    if (!directory.isEmpty()) {
        process.setWorkingDirectory(directory);
    }
    // No display at all: the tool must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BARCODE_ENCODE), arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "barcode-encode did not start";
        return {};
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(120000);
    ToolRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

} // namespace support
