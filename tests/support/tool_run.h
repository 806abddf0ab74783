// barcode-encode run as a program, as a user runs it: arguments, standard input, exit status and both outputs.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace support {

struct ToolRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the barcode-encode the build made (its path is compiled in as BARCODE_ENCODE) with args, input on its
// standard input, in directory when given, and without any display. A program that does not start is a test
// failure and a status of -1.
ToolRun RunTool(const std::vector<std::string> &args, const std::string &input = {},
                const QString &directory = QString());

} // namespace support
