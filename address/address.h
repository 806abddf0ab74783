// Customer barcode data from an address: the postal code and the address as people write them, turned into the
// data the customer barcode encoder takes (barcode::EncodeCustomer) by the extraction rules of Japan Post's barcode
// manual: the postal code's 7 digits, then the address number part, such as "1000013" and "1-3-2-503".
//
// A layer above the encoder library; the extraction needs the standard library only. Texts are UTF-8.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Everything this header declares is the library's interface and nothing else is: the library is compiled with
// hidden visibility, and a shared build exports what is declared between this push and its pop.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace barcode::address {

// What the extraction made of an address.
struct Extraction
{
    // The postal code's 7 digits followed by the address number part: "10000131-3-2-503". The encoder pads it to
    // 20 positions and adds its check character.
    std::string data;
    // The steps taken, in order, each as a short line a person can follow: "kanji numerals: 十一丁目 -> 11丁目".
    std::vector<std::string> steps;
};

// An address the extraction refuses. what() says why, in UTF-8.
class AddressError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The customer barcode data of an address: postalCode with or without its hyphen, in half- or full-width digits
// ("100-0013", "1000013", "１００－００１３"), and the address text, the part after the town name or the whole
// address. Raises AddressError for a postal code that is not 7 digits.
Extraction ExtractCustomerData(std::string_view postalCode, std::string_view address);

} // namespace barcode::address

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
