// An address list is read whole, its encoding decided once for the file, and its records read one at a time: each
// data row is converted to UTF-8, its columns picked out and handed to the address library, and its line written,
// so that memory holds the file and one row whatever the number of rows.
#include "cli/Addresses.h"

#include "cli/CodePage.h"
#include "cli/Csv.h"
#include "cli/Encode.h"
#include "cli/FileWriter.h"
#include "cli/Interrupt.h"
#include "cli/LineReader.h"

#include "address/Characters.h"
#include "address/address.h"
#include "programs/Request.h"

#include "print/print.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {
namespace {

// The largest list read, held whole in memory: some ten million addresses.
constexpr std::size_t MAX_FILE_BYTES = std::size_t(1) << 30;
constexpr std::string_view MAX_FILE_TEXT = "1 GiB";
constexpr std::size_t READ_BLOCK = std::size_t(1) << 20;
// A field longer than this is no postal code, address or name: a label holds a few hundred characters at its least
// size, and a field of megabytes, read as an address, would cost many times its size in memory.
constexpr std::size_t MAX_FIELD_BYTES = std::size_t(1) << 16;
// Output goes to the system in pieces of about this size; the errors of the same rows go with it.
constexpr std::size_t FLUSH_BYTES = std::size_t(1) << 16;
// The exit status of a run a signal stopped is this plus the signal's number, as a shell reports a killed program.
constexpr int SIGNAL_STATUS_BASE = 128;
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
bool IsBlank(std::string_view text)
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

// The whole file at path, or the message that says why not.
std::string ReadWhole(const std::string &path, std::string &bytes)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return "cannot read '" + path + "': " + std::strerror(errno);
    }
    while (true) {
        const std::size_t size = bytes.size();
        bytes.resize(size + READ_BLOCK);
        const std::size_t got = std::fread(bytes.data() + size, 1, READ_BLOCK, file.get());
        bytes.resize(size + got);
        if (bytes.size() > MAX_FILE_BYTES) {
            return "cannot read '" + path + "': it is larger than " + std::string(MAX_FILE_TEXT) +
                   ", the largest address list taken";
        }
        if (got < READ_BLOCK) {
            return std::ferror(file.get()) ? "cannot read '" + path + "': " + std::strerror(errno) : std::string();
        }
    }
}

// The encoding a file is read in, and, when its bytes decided it, the line that did: a row of Shift_JIS that does not
// convert may be a UTF-8 file's row, and the line that is not UTF-8 is the one to look at.
struct FileEncoding
{
    TextEncoding encoding;
    // "line 3 is not valid UTF-8, so the file is read as Shift_JIS", or empty.
    std::string decidedBy;
};

// A UTF-8 byte order mark decides, and is not in the first field; then --encoding; then the bytes themselves:
// a file that is valid UTF-8 throughout is taken as UTF-8, any other as Shift_JIS. Shift_JIS text with kanji or
// kana is almost never valid UTF-8, and an ASCII file is the same in both.
FileEncoding EncodingOf(std::string_view &text, const std::optional<TextEncoding> &given)
{
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
        text.remove_prefix(UTF8_BOM.size());
        return {TextEncoding::Utf8, {}};
    }
    if (given) {
        return {*given, {}};
    }
    const std::size_t fault = LineFaultAt(text);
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
            fault = LineFault(text);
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
            throw UsageError(std::string(option) + " " + std::to_string(choice.number) + ": '" + file + "' has " +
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
    throw UsageError(std::string(option) + ": no column of '" + file + "' is named '" + choice.name + "'");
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
                throw UsageError("the header of '" + file + "' names two " +
                                 std::string(COLUMN_TITLES[static_cast<std::size_t>(column)]) + " columns, " +
                                 std::to_string(at + 1) + " and " + std::to_string(i + 1) +
                                 "; rename one, or choose one with --postal-column or --address-column");
            }
            at = i;
        }
    }
    return columns;
}

// The header's names and the options decide the columns; --address-column takes the address from that column
// alone. decidedBy is FieldDecoder::DecidedBy().
Columns ColumnsOf(const std::vector<std::string> &names, std::size_t count, const Options &options,
                  const std::string &file, const std::string &decidedBy)
{
    Columns columns;
    if (options.header) {
        columns = ColumnsNamed(names, file);
    } else {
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
        throw UsageError("the header of '" + file +
                         "' names no postal code column (郵便番号, postal code, postcode or zip); name one, or "
                         "choose it with --postal-column N|NAME" +
                         encodingNote);
    }
    if (address == NONE) {
        throw UsageError("the header of '" + file +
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

// A data row: its texts as UTF-8 when they could be read, and its customer barcode data or why it has none.
struct RowResult
{
    bool read = false;
    std::string postalCode;
    std::string address;
    std::string address2;
    std::string name;
    std::string company;
    std::string data;
    std::string failure;
};

RowResult Failed(std::string failure)
{
    RowResult row;
    row.failure = std::move(failure);
    return row;
}

// The address is the address column's text and, when there is one, the second address column's after a blank:
// the extraction takes blanks as separators, so that "1-3-2" and "503号室" do not run together. A row without an
// address gives the postal code alone, as a business's own postal code is barcoded; the label shows the row as it
// is, so an address left out is seen there.
RowResult ReadRow(const CsvRecord &record, const Columns &columns, FieldDecoder &decoder)
{
    if (!record.fault.empty()) {
        return Failed(record.fault);
    }
    if (record.fields.size() != columns.count) {
        return Failed(std::to_string(record.fields.size()) + " column(s) where " + columns.countSource + " has " +
                      std::to_string(columns.count));
    }
    RowResult row;
    for (const auto &[column, text] :
         {std::pair{Column::PostalCode, &row.postalCode}, std::pair{Column::Address, &row.address},
          std::pair{Column::Address2, &row.address2}, std::pair{Column::Name, &row.name},
          std::pair{Column::Company, &row.company}}) {
        if (std::string fault = decoder.Field(record, columns[column], *text); !fault.empty()) {
            return Failed(std::move(fault));
        }
    }
    row.read = true;
    const std::string address = IsBlank(row.address2)  ? row.address
                                : IsBlank(row.address) ? row.address2
                                                       : row.address + " " + row.address2;
    if (IsBlank(row.postalCode)) {
        row.failure = "no postal code";
    } else {
        try {
            row.data = barcode::address::ExtractCustomerData(row.postalCode, address).data;
        } catch (const std::exception &error) {
            row.failure = error.what();
        }
    }
    return row;
}

// Standard output and standard error of the rows, written a piece at a time in row order.
class RowOutput
{
public:
    RowOutput(std::FILE *out, std::FILE *err) : out_(out), err_(err) {}

    // Adds a row's data line, and its error; false once standard output cannot be written.
    bool AddLine(long long line, const RowResult &row)
    {
        // An empty line stands for a failed row, so that output line n still answers data row n.
        text_ += row.data;
        text_ += '\n';
        Done(line, row.failure);
        return Written();
    }

    // A row done without a data line: its failure, or nothing when empty.
    bool Done(long long line, const std::string &failure)
    {
        if (!failure.empty()) {
            Note(line, failure);
            ++failed_;
        }
        lastLine_ = line;
        ++rows_;
        return Written();
    }

    // A message about a row that did not fail.
    void Note(long long line, const std::string &message)
    {
        errors_ += "line " + std::to_string(line) + ": " + message + "\n";
    }

    // What a run a signal stopped left unwritten, said with the interruption.
    void Unwritten(std::string what) { unwritten_ = std::move(what); }

    // A failure of the whole run after its rows, such as the label sheet that could not be written.
    void Fail(const std::string &message)
    {
        errors_ += message + "\n";
        failedRun_ = true;
    }

    // Writes the closing messages; the exit status: 128 + the signal when one stopped the rows.
    int Finish()
    {
        Flush();
        const int interruption = Interruption();
        if (writeError_ != 0) {
            std::fprintf(err_, "cannot write standard output: %s\n", std::strerror(writeError_));
        } else if (interruption != 0 && rows_ == 0) {
            std::fprintf(err_, "interrupted by %s before the first row\n", SignalName(interruption));
        } else if (interruption != 0 && !unwritten_.empty()) {
            std::fprintf(err_, "interrupted by %s after line %lld; %s\n", SignalName(interruption), lastLine_,
                         unwritten_.c_str());
        } else if (interruption != 0) {
            std::fprintf(err_, "interrupted by %s; the rows up to line %lld are done\n", SignalName(interruption),
                         lastLine_);
        }
        if (failed_ > 0) {
            std::fprintf(err_, "%lld row(s) failed\n", failed_);
        }
        if (interruption != 0) {
            return SIGNAL_STATUS_BASE + interruption;
        }
        return writeError_ == 0 && failed_ == 0 && !failedRun_ ? 0 : 1;
    }

private:
    bool Written() { return (text_.size() < FLUSH_BYTES && errors_.size() < FLUSH_BYTES) || Flush(); }

    bool Flush()
    {
        if (writeError_ == 0 && !text_.empty()) {
            writeError_ = WriteStream(out_, text_);
        }
        std::fwrite(errors_.data(), 1, errors_.size(), err_);
        text_.clear();
        errors_.clear();
        return writeError_ == 0;
    }

    std::FILE *out_;
    std::FILE *err_;
    std::string text_;
    std::string errors_;
    long long rows_ = 0;
    long long failed_ = 0;
    long long lastLine_ = 0;
    bool failedRun_ = false;
    int writeError_ = 0;
    std::string unwritten_;
};

// The postal code as a label prints it: the extracted data's seven digits as NNN-NNNN, or as the row gave it when
// its data could not be made.
std::string PrintedPostalCode(const RowResult &row)
{
    constexpr std::size_t POSTAL_DIGITS = 7;
    constexpr std::size_t HYPHEN_AT = 3;
    if (row.data.size() < POSTAL_DIGITS) {
        return row.postalCode;
    }
    return row.data.substr(0, HYPHEN_AT) + "-" + row.data.substr(HYPHEN_AT, POSTAL_DIGITS - HYPHEN_AT);
}

// A label's text is shrunk below this part of its size only for an address far longer than a label holds: the
// row is named, so that its label is looked at before it is stuck on.
constexpr double SHRINK_NOTED = 0.6;

// A character as a message names it: itself and its code point, "😀 (U+1F600)"; a control character by its code
// point alone, which a terminal would act on instead of showing.
std::string CharacterName(char32_t c)
{
    char point[16];
    std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(c));
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    return control ? std::string(point) : barcode::address::EncodeUtf8(std::u32string_view(&c, 1)) + " (" + point + ")";
}

// Why a label cannot be printed as its row says, or empty: a character the face has no glyph for would print as an
// empty box, and text that fits only below the least size cannot be read. Such a label is left out.
std::string Unprintable(const barcode::print::LabelLayout &layout)
{
    if (!layout.missing.empty()) {
        std::string names;
        for (const char32_t c : layout.missing) {
            names += (names.empty() ? "" : ", ") + CharacterName(c);
        }
        return "the labels' face has no " + names;
    }
    if (layout.textScale == 0) {
        char point[16];
        std::snprintf(point, sizeof point, "%g", barcode::print::MIN_LABEL_TEXT_POINT);
        return "the text does not fit the label at " + std::string(point) + " point, the least size printed";
    }
    return {};
}

// The rows as address labels: each row a label, with its customer barcode when it has one, laid out on sheets and
// written page by page as the rows are read, under a temporary name that is renamed to -o once the last page is
// written. Memory holds the page being filled.
class LabelSheets
{
public:
    explicit LabelSheets(const Options &options) : options_(options) {}

    // The row's label; the failure to report with it, or empty.
    std::string Add(long long line, const RowResult &row, RowOutput &output)
    {
        if (!row.read) {
            return row.failure + "; the row has no label";
        }
        barcode::print::AddressLabel label{
            PrintedPostalCode(row), {row.address, row.address2}, row.company, row.name, {}};
        std::string failure = row.failure;
        if (failure.empty()) {
            try {
                label.customerElements = programs::EncodeRequest(static_cast<int>(programs::Symbology::Customer),
                                                                 programs::Request{row.data, false, {}, {}});
            } catch (const std::exception &error) {
                failure = error.what();
            }
        }
        const barcode::print::LabelLayout layout = barcode::print::LayOutLabel(
            options_.sheet, label, static_cast<std::size_t>(options_.labelOptions.skip) + labels_,
            options_.labelOptions);
        if (const std::string unprintable = Unprintable(layout); !unprintable.empty()) {
            return unprintable + "; the row has no label";
        }
        if (layout.textScale < SHRINK_NOTED) {
            output.Note(line, "the label's text is shrunk to " + std::to_string(std::lround(layout.textScale * 100)) +
                                  "% of its size to fit");
        }
        Pdf().Add(layout);
        ++labels_;
        return failure.empty() ? failure : failure + "; its label has no barcode";
    }

    // The last page and the file put in place at -o; the failure, or empty.
    std::string Write()
    {
        if (labels_ == 0) {
            return "no label to lay out: '" + *options_.output + "' is not written";
        }
        try {
            pdf_->Finish();
        } catch (const std::exception &error) {
            return "cannot lay out the labels: " + std::string(error.what());
        }
        return file_->Commit();
    }

    // Whether the file cannot be written, so that the rows stop at once and Write says why.
    bool Failed() const { return file_ && file_->Failed(); }

    // What a run stopped before Write says of the file.
    std::string Unwritten() const
    {
        return IsStandardOutput(*options_.output)
                   ? "the PDF on standard output is cut short"
                   : "'" + *options_.output + "' is not written, and a file of that name is left as it was";
    }

private:
    // The file and its writer, begun with the first label: a list without one touches nothing.
    barcode::print::LabelsPdfWriter &Pdf()
    {
        if (!pdf_) {
            file_.emplace(*options_.output);
            pdf_.emplace(options_.sheet, options_.labelOptions,
                         [this](std::string_view bytes) { file_->Write(bytes); });
        }
        return *pdf_;
    }

    const Options &options_;
    std::size_t labels_ = 0;
    // Declared before the writer that writes to it, so that it outlives it.
    std::optional<FileStream> file_;
    std::optional<barcode::print::LabelsPdfWriter> pdf_;
};

// One row handed to where its barcode goes: a data line, an image file, or a label.
bool HandRow(const Options &options, long long line, const RowResult &row, RowOutput &output,
             std::optional<LabelSheets> &sheets)
{
    if (sheets) {
        return output.Done(line, sheets->Add(line, row, output)) && !sheets->Failed();
    }
    if (!options.output) {
        return output.AddLine(line, row);
    }
    return output.Done(line, row.failure.empty() ? EncodeToFile(options, row.data, FileNameOf(*options.output, line))
                                                 : row.failure);
}

} // namespace

int EncodeAddresses(const Options &options, std::FILE *out, std::FILE *err)
{
    const std::string &file = *options.addresses;
    std::string bytes;
    if (const std::string failure = ReadWhole(file, bytes); !failure.empty()) {
        std::fprintf(err, "%s\n", failure.c_str());
        return 1;
    }
    std::string_view text = bytes;
    for (const std::string_view bom : UTF16_BOMS) {
        if (text.substr(0, bom.size()) == bom) {
            std::fprintf(err, "'%s' is UTF-16: save it as CSV in UTF-8 or Shift_JIS\n", file.c_str());
            return 1;
        }
    }
    FieldDecoder decoder(EncodingOf(text, options.encoding));
    CsvReader reader(text);
    CsvRecord record;
    bool more = NextRow(reader, record);
    if (!more && options.header) {
        std::fprintf(err, "'%s' is empty: it has no header row\n", file.c_str());
        return 1;
    }
    std::vector<std::string> names;
    if (more && options.header) {
        if (const std::string fault = HeaderNames(record, decoder, names); !fault.empty()) {
            std::fprintf(err, "cannot read the header of '%s', line %lld: %s\n", file.c_str(), record.line,
                         fault.c_str());
            return 1;
        }
        more = NextRow(reader, record);
    }
    // A list without a data row is a mistake, such as a list saved before its rows were typed, with or without
    // --labels: a script that goes on to print would print nothing, or an older sheet. A header that names no
    // postal code or address is bad usage first.
    if (!more) {
        if (options.header) {
            ColumnsOf(names, names.size(), options, file, decoder.DecidedBy());
        }
        std::fprintf(err, "'%s' has no data row: nothing is written\n", file.c_str());
        return 1;
    }
    const Columns columns =
        ColumnsOf(names, options.header ? names.size() : record.fields.size(), options, file, decoder.DecidedBy());
    RowOutput output(out, err);
    std::optional<LabelSheets> sheets;
    if (options.labels) {
        sheets.emplace(options);
    }
    for (; more && Interruption() == 0; more = NextRow(reader, record)) {
        if (!HandRow(options, record.line, ReadRow(record, columns, decoder), output, sheets)) {
            break;
        }
    }
    if (sheets && Interruption() != 0) {
        output.Unwritten(sheets->Unwritten());
    } else if (sheets) {
        if (const std::string failure = sheets->Write(); !failure.empty()) {
            output.Fail(failure);
        }
    }
    return output.Finish();
}

} // namespace cli
