// barcode-encode: the programs' request and text conversion, shared with the window, and the print library, on the
// command line. It needs no display and no GUI toolkit.
#include "cli/Addresses.h"
#include "cli/Encode.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "symbols/FileWriter.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int USAGE_STATUS = 2;

int UsageFailure(const cli::UsageError &error)
{
    std::fprintf(stderr, "barcode-encode: %s\n%s", error.what(), cli::UsageText().c_str());
    return USAGE_STATUS;
}

// --help and --version: their text on standard output; exit status 1 when it could not be written.
int Print(const std::string &text)
{
    const int error = barcode::symbols::WriteStream(stdout, text);
    if (error == 0) {
        return 0;
    }
    std::fprintf(stderr, "cannot write standard output: %s\n", std::strerror(error));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    cli::Options options;
    try {
        options = cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError &error) {
        return UsageFailure(error);
    }
    if (options.help) {
        return Print(cli::HelpText());
    }
    if (options.version) {
        return Print("barcode-encode " BARCODETEST_VERSION "\n");
    }
    // A file grown past the size limit (ulimit -f) fails to be written, and is reported and removed like any other
    // failed write, instead of the signal ending the tool with the file half-written.
    std::signal(SIGXFSZ, SIG_IGN);
    const cli::InterruptWatch interrupts;
    if (options.sizeNote) {
        std::fprintf(stderr, "barcode-encode: %s\n", options.sizeNote->c_str());
    }
    if (options.addresses) {
        // The columns are known once the file's header is read: a missing one is bad usage too.
        try {
            return cli::EncodeAddresses(options, stdout, stderr);
        } catch (const cli::UsageError &error) {
            return UsageFailure(error);
        }
    }
    if (options.batch) {
        return cli::EncodeBatch(options, stdin, stdout, stderr);
    }
    return cli::EncodeOne(options, stdout, stderr);
}
