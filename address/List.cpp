// An address list is read whole, its encoding decided once for the file, and its records read one at a time: each
// data row is converted to UTF-8, its columns picked out and handed to the extraction, so that memory holds the file
// and one row whatever the number of rows.
#include "address/address_list.h"

#include "address/Characters.h"
#include "address/CodePage.h"
#include "address/Csv.h"
#include "address/address.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace barcode::address {
namespace {

// The largest list read, held whole in memory: some ten million addresses.
constexpr std::size_t MAX_FILE_BYTES = std::size_t(1) << 30;
constexpr std::string_view MAX_FILE_TEXT = "1 GiB";
constexpr std::size_t READ_BLOCK = std::size_t(1) << 20;
// A field longer than this is no postal code, address or name: a label holds a few hundred characters at its least
// size, and a field of megabytes, read as an address, would cost many times its size in memory.
constexpr std::size_t MAX_FIELD_BYTES = std::size_t(1) << 16;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
// Excel's "Unicode text" is UTF-16, little-endian, and starts with its byte order mark.
constexpr std::array<std::string_view, 2> UTF16_BOMS = {"\xFF\xFE", "\xFE\xFF"};
constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

enum class Column { PostalCode, Address, Address2, Name, Company };

// The names a header gives its columns, as they compare after Key(): Japanese as Excel users write them, English in
// any case and with or without blanks, hyphens or underscores.
constexpr std::array<std::pair<std::string_view, Column>, 16> COLUMN_NAMES = {{
    {"郵便番号", Column::PostalCode},
    {"postalcode", Column::PostalCode},
    {"postcode", Column::PostalCode},
    {"zip", Column::PostalCode},
    {"zipcode", Column::PostalCode},
    {"住所", Column::Address},
    {"住所1", Column::Address},
    {"address", Column::Address},
    {"address1", Column::Address},
    {"住所2", Column::Address2},
    {"address2", Column::Address2},
    {"氏名", Column::Name},
    {"name", Column::Name},
    {"会社名", Column::Company},
    {"company", Column::Company},
    {"companyname", Column::Company},
}};

constexpr std::array<std::string_view, 5> COLUMN_TITLES = {"postal code", "address", "second address", "name",
                                                           "company"};

// The ideographic space, the blank of a Japanese text.
constexpr std::string_view WIDE_SPACE = "\u3000";
// The lead bytes of the full-width digits ０ to ９ (U+FF10 to U+FF19), and the last byte of ０.
constexpr std::string_view WIDE_DIGIT_LEAD = "\xEF\xBC";
constexpr int WIDE_ZERO_LAST = 0x90;
constexpr std::size_t WIDE_DIGIT_SIZE = 3;

// The value of the full-width digit rest starts with, or -1.
int WideDigit(std::string_view rest)
{
    if (rest.size() < WIDE_DIGIT_SIZE || rest.substr(0, WIDE_DIGIT_LEAD.size()) != WIDE_DIGIT_LEAD) {
        return -1;
    }
    const int last = static_cast<unsigned char>(rest[WIDE_DIGIT_LEAD.size()]) - WIDE_ZERO_LAST;
    return last >= 0 && last <= 9 ? last : -1;
}

// A column name as compared: without blanks (the ideographic space too), hyphens and underscores, ASCII letters in
// lower case and full-width digits as ASCII ones, so that "Postal Code", "postal_code" and "住所１" are found.
std::string Key(std::string_view name)
{
    std::string key;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (name.substr(i, WIDE_SPACE.size()) == WIDE_SPACE) {
            i += WIDE_SPACE.size() - 1;
        } else if (const int digit = WideDigit(name.substr(i)); digit >= 0) {
            key += static_cast<char>('0' + digit);
            i += WIDE_DIGIT_SIZE - 1;
        } else if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        } else if (c != ' ' && c != '\t' && c != '-' && c != '_') {
            key += c;
        }
    }
    return key;
}

// Nothing but blanks, the ideographic space among them.
bool IsBlankText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
        } else if (text.substr(i, WIDE_SPACE.size()) == WIDE_SPACE) {
            i += WIDE_SPACE.size();
        } else {
            return false;
        }
    }
    return true;
}

// A record with nothing in any field: an empty line, or a row a spreadsheet saves as commas alone. It is no row.
bool IsBlankRecord(const CsvRecord &record)
{
    return record.fault.empty() &&
           std::all_of(record.fields.begin(), record.fields.end(), [](const std::string &f) { return f.empty(); });
}

bool NextRow(CsvReader &reader, CsvRecord &record)
{
    while (reader.Next(record)) {
        if (!IsBlankRecord(record)) {
            return true;
        }
    }
    return false;
}

// The file's text without what marks it as UTF-16, which is refused: no field of it would read as text.
std::string_view NotUtf16(std::string_view bytes, const std::string &name)
{
    for (const std::string_view bom : UTF16_BOMS) {
        if (bytes.substr(0, bom.size()) == bom) {
            throw ListError("'" + name + "' is UTF-16: save it as CSV in UTF-8 or Shift_JIS");
        }
    }
    return bytes;
}

// The encoding a file is read in, and, when its bytes decided it, the line that did: a row of Shift_JIS that does not
// convert may be a UTF-8 file's row, and the line that is not UTF-8 is the one to look at.
struct FileEncoding
{
    TextEncoding encoding;
    // "line 3 is not valid UTF-8, so the file is read as Shift_JIS", or empty.
    std::string decidedBy;
};

// A UTF-8 byte order mark decides, and is not in the first field; then the encoding given; then the bytes
// themselves: a file that is valid UTF-8 throughout is taken as UTF-8, any other as Shift_JIS. Shift_JIS text with
// kanji or kana is almost never valid UTF-8, and an ASCII file is the same in both.
FileEncoding EncodingOf(std::string_view &text, const std::optional<TextEncoding> &given)
{
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
        text.remove_prefix(UTF8_BOM.size());
        return {TextEncoding::Utf8, {}};
    }
    if (given) {
        return {*given, {}};
    }
    const std::size_t fault = TextFaultAt(text);
    if (fault == std::string_view::npos) {
        return {TextEncoding::Utf8, {}};
    }
    return {TextEncoding::ShiftJis, "line " + std::to_string(LineOf(text, fault)) +
                                        (text[fault] == '\0' ? " holds a NUL byte" : " is not valid UTF-8") +
                                        ", so the file is read as Shift_JIS"};
}

// The fields of a record as UTF-8 text, in the file's encoding.
class FieldDecoder
{
public:
    explicit FieldDecoder(FileEncoding encoding) : encoding_(std::move(encoding)) {}

    // Sets text to the UTF-8 text of the record's column (from 0), or to empty for NONE. Returns empty, or why the
    // column cannot be read: "column 3: not valid Shift_JIS (byte 5)", and the line that made the file Shift_JIS.
    std::string Field(const CsvRecord &record, std::size_t column, std::string &text)
    {
        text.clear();
        if (column == NONE) {
            return {};
        }
        const std::string &bytes = record.fields[column];
        if (bytes.size() > MAX_FIELD_BYTES) {
            return "column " + std::to_string(column + 1) + " holds " + std::to_string(bytes.size()) +
                   " bytes, more than the " + std::to_string(MAX_FIELD_BYTES) + " a field of an address list takes";
        }
        std::string fault;
        if (encoding_.encoding == TextEncoding::ShiftJis) {
            fault = shiftJis_.Decode(bytes, text);
            if (!fault.empty() && !encoding_.decidedBy.empty()) {
                fault += "; " + encoding_.decidedBy;
            }
        } else {
            text = bytes;
        }
        if (fault.empty()) {
            // A NUL was never typed into an address, and a UTF-8 file may hold bytes that are not.
            fault = TextFault(text);
        }
        return fault.empty() ? fault : "column " + std::to_string(column + 1) + ": " + fault;
    }

    // The line that made the file Shift_JIS, as Field adds it to a failure, or empty.
    const std::string &DecidedBy() const { return encoding_.decidedBy; }

private:
    FileEncoding encoding_;
    ShiftJisDecoder shiftJis_;
};

// Where the columns the data is made of are, from 0, or NONE; and how many columns every row must have.
struct Columns
{
    std::size_t count = 0;
    // What count was taken from, for the message of a row that has another count: "the header", "the first row".
    std::string countSource;
    std::array<std::size_t, COLUMN_TITLES.size()> at{NONE, NONE, NONE, NONE, NONE};

    std::size_t operator[](Column column) const { return at[static_cast<std::size_t>(column)]; }
};

// The column an option chose: by number, which the file must have, or by a name in the header.
std::size_t ChosenColumn(std::string_view option, const ColumnChoice &choice, const std::vector<std::string> &names,
                         std::size_t count, const std::string &file)
{
    if (choice.number > 0) {
        if (static_cast<std::size_t>(choice.number) > count) {
            throw ColumnError(std::string(option) + " " + std::to_string(choice.number) + ": '" + file + "' has " +
                              std::to_string(count) + " column(s)");
        }
        return static_cast<std::size_t>(choice.number - 1);
    }
    const std::string key = Key(choice.name);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (Key(names[i]) == key) {
            return i;
        }
    }
    throw ColumnError(std::string(option) + ": no column of '" + file + "' is named '" + choice.name + "'");
}

// The columns a header names. A name given twice is refused: which one holds the data cannot be told.
Columns ColumnsNamed(const std::vector<std::string> &names, const std::string &file)
{
    Columns columns;
    columns.count = names.size();
    columns.countSource = "the header";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string key = Key(names[i]);
        for (const auto &[name, column] : COLUMN_NAMES) {
            std::size_t &at = columns.at[static_cast<std::size_t>(column)];
            if (key != name) {
                continue;
            }
            if (at != NONE) {
                throw ColumnError("the header of '" + file + "' names two " +
                                  std::string(COLUMN_TITLES[static_cast<std::size_t>(column)]) + " columns, " +
                                  std::to_string(at + 1) + " and " + std::to_string(i + 1) +
                                  "; rename one, or choose one with --postal-column or --address-column");
            }
            at = i;
        }
    }
    return columns;
}

// A list without a header has no names to find its columns by: both must be chosen, and by number.
void CheckChoicesWithoutHeader(const ListOptions &options)
{
    if (!options.postalColumn || !options.addressColumn) {
        throw ColumnError("--no-header needs --postal-column N and --address-column N");
    }
    if (options.postalColumn->number == 0 || options.addressColumn->number == 0) {
        throw ColumnError("with --no-header there are no column names: give --postal-column and --address-column "
                          "as numbers");
    }
}

// The header's names and the options decide the columns; a chosen address column takes the address from that column
// alone. decidedBy is FieldDecoder::DecidedBy().
Columns ColumnsOf(const std::vector<std::string> &names, std::size_t count, const ListOptions &options,
                  const std::string &file, const std::string &decidedBy)
{
    Columns columns;
    if (options.header) {
        columns = ColumnsNamed(names, file);
    } else {
        CheckChoicesWithoutHeader(options);
        columns.count = count;
        columns.countSource = "the first row";
    }
    std::size_t &postalCode = columns.at[static_cast<std::size_t>(Column::PostalCode)];
    std::size_t &address = columns.at[static_cast<std::size_t>(Column::Address)];
    if (options.postalColumn) {
        postalCode = ChosenColumn("--postal-column", *options.postalColumn, names, count, file);
    }
    if (options.addressColumn) {
        address = ChosenColumn("--address-column", *options.addressColumn, names, count, file);
        columns.at[static_cast<std::size_t>(Column::Address2)] = NONE;
    }
    // A UTF-8 header read as Shift_JIS names nothing: the line that made the file Shift_JIS is named with it.
    const std::string encodingNote = decidedBy.empty() ? decidedBy : "; " + decidedBy;
    if (postalCode == NONE) {
        throw ColumnError("the header of '" + file +
                          "' names no postal code column (郵便番号, postal code, postcode or zip); name one, or "
                          "choose it with --postal-column N|NAME" +
                          encodingNote);
    }
    if (address == NONE) {
        throw ColumnError("the header of '" + file +
                          "' names no address column (住所, 住所1, address or address1); name one, or choose it "
                          "with --address-column N|NAME" +
                          encodingNote);
    }
    return columns;
}

// The header's names as UTF-8, or why they cannot be read. A header that no line end closes runs to the end of the
// file: whatever rows the file holds are inside it, joined by a line end the reader does not know, and reading them
// as a header alone would make nothing of them without a word.
std::string HeaderNames(const CsvRecord &record, FieldDecoder &decoder, std::vector<std::string> &names)
{
    if (!record.fault.empty()) {
        return record.fault;
    }
    if (!record.ended) {
        return "no line end follows it, so no row can be told from it; a row ends with CRLF, LF or CR";
    }
    names.resize(record.fields.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::string fault = decoder.Field(record, i, names[i]); !fault.empty()) {
            return fault + "; --encoding names the file's encoding";
        }
    }
    return {};
}

ListRow Failed(long long line, std::string failure)
{
    ListRow row;
    row.line = line;
    row.failure = std::move(failure);
    return row;
}

// The address is the address column's text and, when there is one, the second address column's after a blank:
// the extraction takes blanks as separators, so that "1-3-2" and "503号室" do not run together. A row without an
// address gives the postal code alone, as a business's own postal code is barcoded; a label shows the row as it
// is, so an address left out is seen there.
ListRow ReadRow(const CsvRecord &record, const Columns &columns, FieldDecoder &decoder)
{
    if (!record.fault.empty()) {
        return Failed(record.line, record.fault);
    }
    if (record.fields.size() != columns.count) {
        return Failed(record.line, std::to_string(record.fields.size()) + " column(s) where " + columns.countSource +
                                       " has " + std::to_string(columns.count));
    }
    ListRow row;
    row.line = record.line;
    for (const auto &[column, text] :
         {std::pair{Column::PostalCode, &row.postalCode}, std::pair{Column::Address, &row.address},
          std::pair{Column::Address2, &row.address2}, std::pair{Column::Name, &row.name},
          std::pair{Column::Company, &row.company}}) {
        if (std::string fault = decoder.Field(record, columns[column], *text); !fault.empty()) {
            return Failed(record.line, std::move(fault));
        }
    }
    row.read = true;
    const std::string address = IsBlankText(row.address2)  ? row.address
                                : IsBlankText(row.address) ? row.address2
                                                           : row.address + " " + row.address2;
    if (IsBlankText(row.postalCode)) {
        row.failure = "no postal code";
    } else {
        try {
            row.data = ExtractCustomerData(row.postalCode, address).data;
        } catch (const std::exception &error) {
            row.failure = error.what();
        }
    }
    return row;
}

} // namespace

// The file's bytes, the text read from them (without a byte order mark) and where the reading stands. The first
// data row is read to find the columns, and handed out by the first Next.
struct AddressList::Reader
{
    Reader(std::string fileBytes, const std::string &name, const ListOptions &options)
        : bytes(std::move(fileBytes)), text(NotUtf16(bytes, name)), decoder(EncodingOf(text, options.encoding)),
          csv(text)
    {
        pending = NextRow(csv, record);
        if (!pending && options.header) {
            throw ListError("'" + name + "' is empty: it has no header row");
        }
        std::vector<std::string> names;
        if (pending && options.header) {
            if (const std::string fault = HeaderNames(record, decoder, names); !fault.empty()) {
                throw ListError("cannot read the header of '" + name + "', line " + std::to_string(record.line) + ": " +
                                fault);
            }
            pending = NextRow(csv, record);
        }
        // A list without a data row is a mistake, such as a list saved before its rows were typed: a program that
        // goes on to print would print nothing, or an older sheet. A header that names no postal code or address is
        // the caller's to mend first.
        if (!pending) {
            if (options.header) {
                ColumnsOf(names, names.size(), options, name, decoder.DecidedBy());
            }
            throw ListError("'" + name + "' has no data row: nothing is written");
        }
        columns =
            ColumnsOf(names, options.header ? names.size() : record.fields.size(), options, name, decoder.DecidedBy());
    }

    // Declared in this order, each made from the one before: the text views the bytes, the decoder's encoding is
    // decided from the text and strips its byte order mark before the reader starts on it.
    std::string bytes;
    std::string_view text;
    FieldDecoder decoder;
    CsvReader csv;
    Columns columns;
    CsvRecord record;
    // Whether record holds a data row not yet handed out.
    bool pending = false;
};

AddressList::AddressList(std::string bytes, std::string name, const ListOptions &options)
    : reader_(std::make_unique<Reader>(std::move(bytes), name, options))
{
}

AddressList::~AddressList() = default;
AddressList::AddressList(AddressList &&other) noexcept = default;
AddressList &AddressList::operator=(AddressList &&other) noexcept = default;

bool AddressList::Next(ListRow &row)
{
    if (!reader_->pending) {
        reader_->pending = NextRow(reader_->csv, reader_->record);
    }
    if (!reader_->pending) {
        return false;
    }
    reader_->pending = false;
    row = ReadRow(reader_->record, reader_->columns, reader_->decoder);
    return true;
}

std::string ReadAddressFile(const std::string &path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        throw ListError("cannot read '" + path + "': " + std::strerror(errno));
    }
    std::string bytes;
    while (true) {
        const std::size_t size = bytes.size();
        bytes.resize(size + READ_BLOCK);
        const std::size_t got = std::fread(bytes.data() + size, 1, READ_BLOCK, file.get());
        bytes.resize(size + got);
        if (bytes.size() > MAX_FILE_BYTES) {
            throw ListError("cannot read '" + path + "': it is larger than " + std::string(MAX_FILE_TEXT) +
                            ", the largest address list taken");
        }
        if (got < READ_BLOCK) {
            if (std::ferror(file.get())) {
                throw ListError("cannot read '" + path + "': " + std::strerror(errno));
            }
            return bytes;
        }
    }
}

} // namespace barcode::address
