// Address lists: the postal codes and addresses of a list saved as CSV by a spreadsheet or an address book, read a
// row at a time into each row's texts and its customer barcode data (ExtractCustomerData of <barcodetest/address.h>).
// The file's encoding (UTF-8, or Shift_JIS as spreadsheets in Japan save it) is decided once for the file, its
// columns are found from the header row's names or chosen, and a row that cannot be read fails alone, with why.
//
// A layer above the encoder library; the standard library and the C library's converter for Shift_JIS. The texts
// handed out are UTF-8.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Everything this header declares is the library's interface and nothing else is: the library is compiled with
// hidden visibility, and a shared build exports what is declared between this push and its pop.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace barcode::address {

// The encodings an address list comes in: UTF-8, or Shift_JIS (code page 932, with the NEC and IBM characters Windows
// adds, such as ①, ㈱ and 髙).
enum class TextEncoding { Utf8, ShiftJis };

// The encoding a name names: utf-8 (utf8), or shift_jis (shift-jis, sjis, cp932), in any case; none for another
// name.
std::optional<TextEncoding> EncodingNamed(std::string_view name);

// A column chosen by its caller instead of by the names of the header: by its number from 1, or by its name in the
// header row.
struct ColumnChoice
{
    // 0 when chosen by name.
    int number = 0;
    std::string name;
};

// How a list is read. The messages name the options as barcode-encode spells them (--encoding, --postal-column,
// --address-column), the one set of words every front end shows.
struct ListOptions
{
    // The file's encoding; without it a UTF-8 byte order mark decides, and then the bytes: a file that is valid UTF-8
    // throughout is UTF-8, any other Shift_JIS. A byte order mark always decides.
    std::optional<TextEncoding> encoding;
    // Whether the first row names the columns. Without it both columns must be chosen by number.
    bool header = true;
    // The postal code's column instead of the one the header names 郵便番号 (postal code, postcode, zip).
    std::optional<ColumnChoice> postalColumn;
    // The address's column instead of those the header names 住所 (住所1, address) and 住所2 (address2): the address
    // is then that column's alone.
    std::optional<ColumnChoice> addressColumn;
};

// A list that cannot be read at all: a file that cannot be read or is too large, UTF-16, no header row, a header
// that cannot be read, no data row. what() says why, in UTF-8, naming the list.
class ListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Columns that cannot be found, which the caller's choices or the header's names must mend: a header without a
// postal code or an address column, one naming two, a chosen column the list lacks. A program's bad usage.
class ColumnError : public ListError
{
public:
    using ListError::ListError;
};

// One data row of a list: its texts as UTF-8 when they could be read, and its customer barcode data or why it has
// none.
struct ListRow
{
    // The line of the file the row starts on, from 1.
    long long line = 0;
    // Whether the texts could be read: false for a row that is not well formed, has another number of columns or is
    // not valid in the file's encoding, with failure saying why and the texts empty.
    bool read = false;
    std::string postalCode;
    std::string address;
    // The second address column's text; the data is made of the address and it after a blank.
    std::string address2;
    std::string name;
    std::string company;
    // The customer barcode data ("10000131-3-2-503"), or empty when the row fails.
    std::string data;
    // Why the row has no data, or empty: "no postal code", the extraction's refusal, or why its texts were not read.
    std::string failure;
};

// The rows of an address list, one at a time. Memory holds the file and one row whatever the number of rows. Blank
// lines, and rows a spreadsheet saves as commas alone, are no rows.
class AddressList
{
public:
    // Reads the header and finds the columns of bytes, the whole file; name is how the messages call the list, such
    // as its path. Raises ListError when the list cannot be read, ColumnError when its columns cannot be found.
    AddressList(std::string bytes, std::string name, const ListOptions &options);
    ~AddressList();
    // A list moved from is only assigned to or destroyed.
    AddressList(AddressList &&other) noexcept;
    AddressList &operator=(AddressList &&other) noexcept;

    // Reads the next data row into row. False when the list has none left. A row that fails is still a row.
    bool Next(ListRow &row);

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

// The bytes of the file at path, for AddressList. Raises ListError when it cannot be read or is larger than 1 GiB,
// the largest list taken: some ten million addresses.
std::string ReadAddressFile(const std::string &path);

} // namespace barcode::address

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
