// The CSV reader of address lists on its own: records and their first lines, quotes, line ends and the faults it
// reports. Expected records are written out by hand from RFC 4180's rules and from what spreadsheets save.
#include "address/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CsvCase
{
    const char *name;
    std::string text;
    // Each record as "LINE:FIELD|FIELD|...", and " !FAULT" after it when it has one.
    std::vector<std::string> records;
};

std::string Written(const barcode::address::CsvRecord &record)
{
    std::string text = std::to_string(record.line) + ":";
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        text += (i == 0 ? "" : "|") + record.fields[i];
    }
    return record.fault.empty() ? text : text + " !" + record.fault;
}

const std::string NOT_CLOSED = " !the quote that opens column 1 is never closed: the rest of the file is inside it";

const CsvCase CSV_CASES[] = {
    {"LF records", "a,b,c\nd,e,f\n", {"1:a|b|c", "2:d|e|f"}},
    {"CRLF records", "a,b\r\nc,d\r\n", {"1:a|b", "2:c|d"}},
    {"no line end after the last record", "a,b\nc,d", {"1:a|b", "2:c|d"}},
    {"CR alone at the very end", "a,b\r", {"1:a|b"}},
    {"an empty text has no record", "", {}},
    {"an empty line is one empty field", "a\n\nb\n", {"1:a", "2:", "3:b"}},
    {"empty fields", ",,\na,,c\n\"\",x", {"1:||", "2:a||c", "3:|x"}},
    {"a comma inside quotes", "\"a,b\",c\n", {"1:a,b|c"}},
    {"a doubled quote is one quote", "\"say \"\"hi\"\"\",\"\"\"\"\n", {"1:say \"hi\"|\""}},
    {"a line break inside quotes is kept and counted", "\"1丁目\n3番\",x\ny,z\n", {"1:1丁目\n3番|x", "3:y|z"}},
    {"CRLF inside quotes is kept", "\"a\r\nb\"\r\nc", {"1:a\r\nb", "3:c"}},
    {"a quote inside a plain field is a character", "a\"b,c\n", {"1:a\"b|c"}},
    // Excel for Mac's "CSV (Macintosh)" ends every line with a CR alone.
    {"CR records", "a,b\rc,d\r", {"1:a|b", "2:c|d"}},
    {"a CR alone ends a line", "a\rb,c\n", {"1:a", "2:b|c"}},
    {"an empty line between CRs", "a\r\rb\r", {"1:a", "2:", "3:b"}},
    {"CR, LF and CRLF in one text", "a\r\nb\rc\nd", {"1:a", "2:b", "3:c", "4:d"}},
    {"LF then CR is two line ends", "a\n\rb", {"1:a", "2:", "3:b"}},
    {"a CR inside quotes is kept and counted", "\"a\rb\",c\rd\r", {"1:a\rb|c", "3:d"}},
    {"CR and CRLF inside quotes counted once each", "\"a\r\r\nb\"\rc", {"1:a\r\r\nb", "4:c"}},
    {"a trailing comma makes an empty field", "a,\nb,\r\n", {"1:a|", "2:b|"}},
    // 住所 in Shift_JIS is 8F 5A 8F 8A; no second byte of a Shift_JIS character is a comma, quote, CR or LF.
    {"Shift_JIS bytes pass through", "\x8f\x5a\x8f\x8a,\"\x8f\x5a\"\n", {"1:\x8f\x5a\x8f\x8a|\x8f\x5a"}},
    {"text after a closing quote", "\"a\"b,c\nd\n", {"1:ab|c !column 1 has text after its closing quote", "2:d"}},
    {"a quote never closed takes the rest of the text", "a,b\n\"c,d\ne,f\n", {"1:a|b", "2:c,d\ne,f\n" + NOT_CLOSED}},
    {"a quote never closed in the last field",
     "x,\"y\n",
     {"1:x|y\n !the quote that opens column 2 is never closed: the rest of the file is inside it"}},
};

TEST(CsvReader, Records)
{
    for (const CsvCase &row : CSV_CASES) {
        SCOPED_TRACE(row.name);
        barcode::address::CsvReader reader(row.text);
        barcode::address::CsvRecord record;
        std::vector<std::string> records;
        while (reader.Next(record)) {
            records.push_back(Written(record));
        }
        EXPECT_EQ(records, row.records);
    }
}

// Only the last record of a text may lack its line end: a header without one is all the text there is.
TEST(CsvReader, RecordsKnowWhetherALineEndClosesThem)
{
    const struct
    {
        const char *name;
        const char *text;
        std::vector<bool> ended;
    } rows[] = {
        {"LF, then none", "a\nb", {true, false}},
        {"CR alone", "a\rb\r", {true, true}},
        {"CRLF", "a\r\n", {true}},
        {"one record, no line end", "a,b,c", {false}},
        {"a line end inside quotes does not close the record", "\"a\rb\"", {false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        barcode::address::CsvReader reader(row.text);
        barcode::address::CsvRecord record;
        std::vector<bool> ended;
        while (reader.Next(record)) {
            ended.push_back(record.ended);
        }
        EXPECT_EQ(ended, row.ended);
    }
}

// The line a byte stands on, counted as the reader counts lines.
TEST(CsvReader, LineOfAByte)
{
    const std::string text = "a\r\nb\rc\n\"d\re\"";
    const struct
    {
        std::size_t offset;
        long long line;
    } rows[] = {{0, 1}, {3, 2}, {5, 3}, {7, 4}, {9, 4}, {10, 5}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.offset);
        EXPECT_EQ(barcode::address::LineOf(text, row.offset), row.line);
    }
}

// A record read into a record that held a longer one, with a fault, keeps nothing of it.
TEST(CsvReader, ReusedRecordStartsEmpty)
{
    barcode::address::CsvReader reader("\"a\"x,b,c\nd\n");
    barcode::address::CsvRecord record;
    ASSERT_TRUE(reader.Next(record));
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(Written(record), "2:d");
    EXPECT_FALSE(reader.Next(record));
}

} // namespace
