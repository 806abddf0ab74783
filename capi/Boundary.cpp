#include "Boundary.h"

#include "address/address.h"
#include "barcode/barcode.h"
#include "gs1/gs1.h"
#include "symbols/FileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace capi {
namespace {

thread_local std::string lastError;

} // namespace

bt_status Fail(bt_status status, std::string message)
{
    lastError = std::move(message);
    return status;
}

// Called from within a catch block: rethrows what was caught to tell its kind.
bt_status Caught()
{
    try {
        throw;
    } catch (const Failure &failure) {
        return Fail(failure.status, failure.message);
    } catch (const std::bad_alloc &error) {
        return Fail(BT_OUT_OF_MEMORY, error.what());
    } catch (const std::length_error &error) {
        return Fail(BT_TOO_LARGE, error.what());
    } catch (const barcode::gs1::Gs1Error &error) {
        return Fail(BT_BAD_DATA, error.what());
    } catch (const barcode::address::AddressError &error) {
        return Fail(BT_BAD_DATA, error.what());
    } catch (const barcode::EConvertError &error) {
        return Fail(BT_BAD_DATA, error.what());
    } catch (const std::invalid_argument &error) {
        return Fail(BT_BAD_OPTION, error.what());
    } catch (const std::runtime_error &error) {
        return Fail(BT_FONT_MISSING, error.what());
    } catch (const std::exception &error) {
        return Fail(BT_BAD_DATA, error.what());
    } catch (...) {
        return Fail(BT_BAD_DATA, "an unknown error");
    }
}

void Require(const void *pointer, const char *function, const char *name)
{
    if (pointer == nullptr) {
        throw Failure{BT_BAD_OPTION, std::string(function) + ": " + name + " is NULL"};
    }
}

std::string_view TextOf(const char *text, std::size_t length, const char *function, const char *name)
{
    if (text == nullptr && length != 0) {
        throw Failure{BT_BAD_OPTION, std::string(function) + ": " + name + " is NULL but its length is not 0"};
    }
    return text == nullptr ? std::string_view() : std::string_view(text, length);
}

void HandOut(std::string_view bytes, unsigned char **out, std::size_t *length)
{
    auto *buffer = static_cast<unsigned char *>(std::malloc(bytes.size() + 1));
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    *out = buffer;
    *length = bytes.size();
}

} // namespace capi

extern "C" {

const char *bt_last_error(void)
{
    return capi::lastError.c_str();
}

const char *bt_version(void)
{
    return BARCODETEST_VERSION;
}

void bt_free(void *bytes)
{
    std::free(bytes);
}

bt_status bt_write_file(const char *path, const unsigned char *bytes, size_t length)
{
    return capi::Guard([&] {
        capi::Require(path, "bt_write_file", "path");
        if (length != 0) {
            capi::Require(bytes, "bt_write_file", "bytes");
        }
        const std::string failure = barcode::symbols::WriteFileWhole(
            path, std::string_view(reinterpret_cast<const char *>(bytes), bytes == nullptr ? 0 : length));
        if (!failure.empty()) {
            throw capi::Failure{BT_IO, failure};
        }
    });
}

} // extern "C"
