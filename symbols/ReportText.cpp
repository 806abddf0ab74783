// The platform's report appends "." to a message whose last character sorts after it.
#include "symbols/symbols.h"

namespace barcode::symbols {
namespace {

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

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

} // namespace barcode::symbols
