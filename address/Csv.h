// Comma-separated values as RFC 4180 writes them, and as spreadsheets save an address list: fields separated by
// commas, records by CRLF, LF or a CR alone (as spreadsheets on the Mac save it), a field in double quotes when it
// holds a comma, a quote ("" for one) or a line break. The reader works on bytes and knows nothing of the text's
// encoding: in UTF-8 and in Shift_JIS alike, a comma, a quote, CR and LF are never a byte of another character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace barcode::address {

struct CsvRecord
{
    // The line of the text the record starts on, from 1; a line break inside quotes makes a record span lines.
    long long line = 0;
    std::vector<std::string> fields;
    // Why the record is not well formed, or empty: a quote that is never closed, or text after a closing quote. The
    // fields are read as well as they can be all the same.
    std::string fault;
    // Whether a line end closes the record; only the text's last record may lack one.
    bool ended = false;
};

// The records of a text, one at a time. An empty line is a record of one empty field; a line end after the last
// record does not start another. A quote inside a field that does not start with one is an ordinary character,
// as spreadsheets take it.
class CsvReader
{
public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // Reads the next record into record. False when the text has none left.
    bool Next(CsvRecord &record);

private:
    void ReadPlain(std::string &field);
    void ReadQuoted(std::string &field, std::size_t column, CsvRecord &record);
    std::size_t LineEndAt() const;

    std::string_view text_;
    std::size_t position_ = 0;
    long long line_ = 1;
};

// The line, from 1, that the byte at offset stands on, every line end counted as the reader counts it.
long long LineOf(std::string_view text, std::size_t offset);

} // namespace barcode::address
