// barcode-encode: the programs' request and text conversion, shared with the window, and the print library, on the
// command line. It needs no display and no GUI toolkit.
#include "cli/Encode.h"
#include "cli/Options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int USAGE_STATUS = 2;

} // namespace

int main(int argc, char *argv[])
{
    cli::Options options;
    try {
        options = cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError &error) {
        std::fprintf(stderr, "barcode-encode: %s\n%s", error.what(), cli::UsageText().c_str());
        return USAGE_STATUS;
    }
    if (options.help) {
        std::fputs(cli::HelpText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.version) {
        std::fputs("barcode-encode " BARCODETEST_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.sizeNote) {
        std::fprintf(stderr, "barcode-encode: %s\n", options.sizeNote->c_str());
    }
    if (options.batch) {
        return cli::EncodeBatch(options, stdin, stdout, stderr);
    }
    return cli::EncodeOne(options, stdout, stderr);
}
