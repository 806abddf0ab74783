// An address list's rows for the page's table: read by the address library as barcode-encode --addresses reads
// them, with the options it takes, each row's customer barcode data or why it has none.
#include "Json.h"

#include "address/address_list.h"
#include "cli/Options.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The list's name in messages, as the tool names a list by the path it was given.
constexpr const char *LIST_NAME = "addresses.csv";

std::string RowJson(const barcode::address::ListRow &row)
{
    return "{\"line\":" + std::to_string(row.line) + ",\"postalCode\":" + web::JsonString(row.postalCode) +
           ",\"address\":" + web::JsonString(row.address2.empty() ? row.address : row.address + " " + row.address2) +
           ",\"data\":" + web::JsonString(row.data) + ",\"error\":" + web::JsonString(row.failure) + "}";
}

char *HandOut(const std::string &text)
{
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

} // namespace

extern "C" {

// The rows of the list of length bytes as JSON, {"rows": [...]} or {"error": "..."} when the list or its options
// cannot be read; arguments are the list options as barcode-encode takes them, count of them, each ended by a NUL.
// The text is the caller's, released by free.
char *web_address_rows(const char *bytes, std::size_t length, const char *arguments, int count)
{
    std::vector<std::string> args{"--addresses", LIST_NAME};
    for (int i = 0; i < count; ++i) {
        args.emplace_back(arguments);
        arguments += args.back().size() + 1;
    }
    try {
        const cli::Options options = cli::ParseOptions(args);
        barcode::address::AddressList list(
            std::string(bytes, length), LIST_NAME,
            {options.encoding, options.header, options.postalColumn, options.addressColumn});
        std::string json = "{\"rows\":[";
        barcode::address::ListRow row;
        for (bool first = true; list.Next(row); first = false) {
            if (!first) {
                json += ',';
            }
            json += RowJson(row);
        }
        return HandOut(json + "]}");
    } catch (const std::exception &error) {
        return HandOut("{\"error\":" + web::JsonString(error.what()) + "}");
    }
}
}
