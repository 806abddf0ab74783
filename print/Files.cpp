// File formats by name.
#include "print/print.h"

#include <algorithm>
#include <cctype>

namespace barcode::print {
namespace {

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view suffix)
{
    if (name.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) { return Lower(a) == b; });
}

struct Extension
{
    std::string_view suffix;
    Format format;
};
constexpr Extension EXTENSIONS[] = {
    {".png", Format::Png}, {".pbm", Format::Pbm}, {".svg", Format::Svg}, {".pdf", Format::Pdf}, {".eps", Format::Eps},
};

} // namespace

std::optional<Format> FormatOfFileName(std::string_view name)
{
    for (const Extension &extension : EXTENSIONS) {
        if (EndsWithIgnoringCase(name, extension.suffix)) {
            return extension.format;
        }
    }
    return std::nullopt;
}

std::string File(const Symbol &symbol, Format format)
{
    switch (format) {
    case Format::Pbm:
        return Pbm(symbol);
    case Format::Svg:
        return Svg(symbol);
    case Format::Pdf:
        return Pdf(symbol);
    case Format::Eps:
        return Eps(symbol);
    case Format::Png:
        break;
    }
    return Png(symbol);
}

} // namespace barcode::print
