// Where C++ meets C: every exception is caught here and becomes a status and the calling thread's last error, and
// every buffer handed out is allocated so that bt_free releases it.
#pragma once

#include "barcodetest.h"

#include <cstring>
#include <string>
#include <string_view>

namespace capi {

// A failure the interface itself finds: a status and barcode-encode's words for it.
struct Failure
{
    bt_status status;
    std::string message;
};

// The status of a failure, with its message kept as the calling thread's last error.
bt_status Fail(bt_status status, std::string message);
// Inside a catch block: the status of what was caught, with its message kept.
bt_status Caught();

// Runs body, which returns nothing or throws; BT_OK, or the status of what it threw with its message kept as the
// thread's last error: Failure as it says, std::bad_alloc out of memory, std::length_error too large, an encoder's,
// form's or address's refusal bad data, any other std::invalid_argument a bad option, any other std::runtime_error
// (the face that cannot be read) a missing font.
template <typename Body> bt_status Guard(Body body)
{
    try {
        body();
        return BT_OK;
    } catch (...) {
        return Caught();
    }
}

// A pointer the caller must give; a bad option naming it otherwise.
void Require(const void *pointer, const char *function, const char *name);

// A text the caller gives as a pointer and a length; NULL is empty only with length 0.
std::string_view TextOf(const char *text, std::size_t length, const char *function, const char *name);

// The int a caller passed in an enumeration's place. C takes any int there, where C++ may read an enumeration only
// within the values its enumerators span: the value is taken by its bytes, so that one outside them is refused as a
// bad option instead of read.
template <typename Enum> int EnumValue(const Enum &value)
{
    static_assert(sizeof(Enum) == sizeof(int), "a C enumeration is an int");
    int raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    return raw;
}

// bytes in a buffer of its own, released by bt_free; a NUL follows them, outside length.
void HandOut(std::string_view bytes, unsigned char **out, std::size_t *length);

} // namespace capi
