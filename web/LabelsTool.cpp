// barcode-encode run in the page: its options read from an argument vector as the command line gives them, and
// --addresses' rows written as the tool writes them, its files in the module's memory file system. What the tool
// would print on standard error, or the usage error that stopped it, is kept for web_text().
#include "cli/Addresses.h"
#include "cli/Options.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string text;

// The text a memory stream collected, the stream closed.
std::string Collected(std::FILE *stream, char *&buffer, std::size_t &size)
{
    std::fclose(stream);
    std::string collected(buffer, size);
    std::free(buffer);
    buffer = nullptr;
    return collected;
}

} // namespace

extern "C" {

// The text of the last call: standard error of a run, or the message of the usage error that stopped it.
const char *web_text()
{
    return text.c_str();
}

// Runs barcode-encode's --addresses with the count arguments in arguments, each ended by a NUL. The tool's exit
// status, or -1 for a usage error; web_text() gives what it said.
int web_labels(const char *arguments, int count)
{
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) {
        args.emplace_back(arguments);
        arguments += args.back().size() + 1;
    }
    text.clear();
    char *outBuffer = nullptr;
    char *errBuffer = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE *out = open_memstream(&outBuffer, &outSize);
    std::FILE *err = open_memstream(&errBuffer, &errSize);
    if (out == nullptr || err == nullptr) {
        text = "out of memory";
        return -1;
    }
    int status = -1;
    try {
        status = cli::EncodeAddresses(cli::ParseOptions(args), out, err);
    } catch (const cli::UsageError &error) {
        text = error.what();
    } catch (const std::exception &error) {
        text = error.what();
        status = 1;
    }
    Collected(out, outBuffer, outSize);
    const std::string errors = Collected(err, errBuffer, errSize);
    if (status >= 0 && text.empty()) {
        text = errors;
    }
    return status;
}
}
