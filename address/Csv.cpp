// Reading comma-separated values: a record is read field by field, each field either plain (up to the next comma or
// line end) or quoted (up to the quote that is not doubled).
#include "address/Csv.h"

#include <algorithm>

namespace barcode::address {

namespace {

constexpr std::string_view CRLF = "\r\n";

// The length of the line end text starts with: 2 for CRLF, 1 for a CR or an LF alone, 0 for none.
std::size_t LineEndLength(std::string_view text)
{
    if (text.substr(0, CRLF.size()) == CRLF) {
        return CRLF.size();
    }
    return !text.empty() && (text.front() == '\r' || text.front() == '\n') ? 1 : 0;
}

// The line ends in text, a CRLF counted once.
long long LineEndsIn(std::string_view text)
{
    long long count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = LineEndLength(text.substr(i));
        count += length > 0 ? 1 : 0;
        i += std::max<std::size_t>(length, 1);
    }
    return count;
}

} // namespace

long long LineOf(std::string_view text, std::size_t offset)
{
    return 1 + LineEndsIn(text.substr(0, offset));
}

std::size_t CsvReader::LineEndAt() const
{
    return LineEndLength(text_.substr(position_));
}

// Every CR and every LF starts a line end, so a plain field runs to the first of them or a comma.
void CsvReader::ReadPlain(std::string &field)
{
    const std::size_t start = position_;
    position_ = std::min(text_.find_first_of(",\r\n", start), text_.size());
    field.append(text_.substr(start, position_ - start));
}

// position_ is on the opening quote. Line breaks inside the quotes are the field's own and are counted.
void CsvReader::ReadQuoted(std::string &field, std::size_t column, CsvRecord &record)
{
    ++position_;
    while (true) {
        const std::size_t quote = text_.find('"', position_);
        const std::string_view piece =
            text_.substr(position_, quote == std::string_view::npos ? quote : quote - position_);
        field.append(piece);
        line_ += LineEndsIn(piece);
        if (quote == std::string_view::npos) {
            position_ = text_.size();
            if (record.fault.empty()) {
                record.fault = "the quote that opens column " + std::to_string(column) +
                               " is never closed: the rest of the file is inside it";
            }
            return;
        }
        position_ = quote + 1;
        if (position_ < text_.size() && text_[position_] == '"') {
            field += '"';
            ++position_;
            continue;
        }
        break;
    }
    // Text between the closing quote and the next comma is kept, as spreadsheets keep it, but makes the record
    // suspect: the quotes were most likely meant to be doubled.
    const std::size_t end = field.size();
    ReadPlain(field);
    if (field.size() != end && record.fault.empty()) {
        record.fault = "column " + std::to_string(column) + " has text after its closing quote";
    }
}

bool CsvReader::Next(CsvRecord &record)
{
    if (position_ >= text_.size()) {
        return false;
    }
    record.line = line_;
    record.fields.clear();
    record.fault.clear();
    record.ended = false;
    while (true) {
        std::string &field = record.fields.emplace_back();
        if (position_ < text_.size() && text_[position_] == '"') {
            ReadQuoted(field, record.fields.size(), record);
        } else {
            ReadPlain(field);
        }
        if (position_ < text_.size() && text_[position_] == ',') {
            ++position_;
            continue;
        }
        record.ended = position_ < text_.size();
        if (record.ended) {
            position_ += LineEndAt();
            ++line_;
        }
        return true;
    }
}

} // namespace barcode::address
