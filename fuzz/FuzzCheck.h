// What the fuzz targets share: splitting the fuzzer's bytes into an encoder's arguments, running the encoder
// twice with only the exceptions it may raise allowed through, and the checks that hold for every element string.
#pragma once

#include "barcode/barcode.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// Stops the run on a broken invariant; libFuzzer keeps the input that led here as a crash file.
[[noreturn]] inline void Fail(const char *condition, const char *file, int line, std::string_view elements)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\nelement string (%zu): %.*s\n", file, line, condition,
                 elements.size(), static_cast<int>(elements.size() > 400 ? 400 : elements.size()), elements.data());
    std::abort();
}

#define FUZZ_CHECK(condition, elements)                                                                                \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            ::fuzz::Fail(#condition, __FILE__, __LINE__, (elements));                                                  \
        }                                                                                                              \
    } while (false)

// The fuzzer's bytes, taken from the front: option bytes first, whatever remains is the data text. An option
// asked for after the bytes have run out reads as character code 0, as an empty option field does.
class Input
{
public:
    Input(const std::uint8_t *bytes, std::size_t size) : rest_(reinterpret_cast<const char *>(bytes), size) {}

    char TakeCharacter()
    {
        if (rest_.empty()) {
            return '\0';
        }
        const char c = rest_.front();
        rest_.remove_prefix(1);
        return c;
    }

    // The lowest bit of one byte, so that every byte value is a valid flag.
    bool TakeFlag() { return (static_cast<unsigned char>(TakeCharacter()) & 1) != 0; }

    std::string_view Data() const { return rest_; }

private:
    std::string_view rest_;
};

// One call's outcome: the element string, or the conversion error's converted text and message.
struct Outcome
{
    std::string elements;
    std::optional<std::string> errorText;
    std::string errorMessage;

    bool operator==(const Outcome &) const = default;
};

enum class Errors { None, Conversion };

// Runs encode; EConvertError is an outcome only where errors allows it. Any other exception leaves the target
// and ends the run as a finding.
template <typename Encode> Outcome Run(Errors errors, Encode encode)
{
    try {
        return {encode(), std::nullopt, {}};
    } catch (const barcode::EConvertError &error) {
        if (errors != Errors::Conversion) {
            Fail("no EConvertError from an encoder that reads no digits", __FILE__, __LINE__, error.what());
        }
        return {{}, error.text(), error.what()};
    }
}

// The encoders keep no state, so a second call on the same arguments gives the same outcome.
template <typename Encode> Outcome RunTwice(Errors errors, Encode encode)
{
    Outcome first = Run(errors, encode);
    const Outcome second = Run(errors, encode);
    FUZZ_CHECK(first == second, first.elements);
    return first;
}

// True when every character of s is one of allowed.
inline bool OnlyOf(std::string_view s, std::string_view allowed)
{
    return s.find_first_not_of(allowed) == std::string_view::npos;
}

inline int Value(char c)
{
    return c - '0';
}

inline bool IsBar(char c)
{
    return Value(c) % 2 == 1;
}

// Modules of one element under the linear reading.
inline int Modules(char c)
{
    return Value(c) / 2 + 1;
}

// Linear elements alternate bar, space, bar, ... from the first one.
inline bool Alternates(std::string_view elements)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (IsBar(elements[i]) != (i % 2 == 0)) {
            return false;
        }
    }
    return true;
}

inline int CountWide(std::string_view elements)
{
    int wide = 0;
    for (const char c : elements) {
        wide += Modules(c) > 1 ? 1 : 0;
    }
    return wide;
}

inline bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

inline bool EndsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace fuzz
