// Address lists through the library's public header, as every front end reads them: the rows' texts, line numbers
// and data, the encoding decided for the file, and the lists that cannot be read. The data are the worked examples
// of Japan Post's barcode manual written out by hand; the Shift_JIS bytes are code page 932's, written out by hand
// from its table with the text beside them; messages are the library's own wording, as barcode-encode prints them.
#include "address/address_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using barcode::address::AddressList;
using barcode::address::ColumnChoice;
using barcode::address::ColumnError;
using barcode::address::ListError;
using barcode::address::ListOptions;
using barcode::address::ListRow;
using barcode::address::TextEncoding;

const std::string LIST = "list.csv";

// Every row of a list, read to its end.
std::vector<ListRow> RowsOf(std::string bytes, const ListOptions &options = {})
{
    AddressList list(std::move(bytes), LIST, options);
    std::vector<ListRow> rows;
    for (ListRow row; list.Next(row);) {
        rows.push_back(row);
    }
    return rows;
}

// A row as "LINE read|unread: POSTAL|ADDRESS|ADDRESS2|NAME|COMPANY -> DATA", " !FAILURE" after it when it has one.
std::string Written(const ListRow &row)
{
    std::string text = std::to_string(row.line) + (row.read ? " read: " : " unread: ") + row.postalCode + "|" +
                       row.address + "|" + row.address2 + "|" + row.name + "|" + row.company + " ->";
    text += row.data.empty() ? "" : " " + row.data;
    return row.failure.empty() ? text : text + " !" + row.failure;
}

struct RowsCase
{
    const char *name;
    std::string bytes;
    ListOptions options;
    std::vector<std::string> rows;
};

// 郵便番号 97 58 95 D6 94 D4 8D 86, 住所 8F 5A 8F 8A, 氏名 8E 81 96 BC, 山田 8E 52 93 63; 丁目 92 9A 96 DA.
const std::string SJIS_HEADER = "\x97\x58\x95\xD6\x94\xD4\x8D\x86,\x8F\x5A\x8F\x8A,\x8E\x81\x96\xBC\r\n";
const std::string SJIS_YAMADA = "\x8E\x52\x93\x63";
const std::string SJIS_CHOME = "\x92\x9A\x96\xDA";

const RowsCase ROWS_CASES[] = {
    {"every column a row's label needs, the two address columns joined for the data",
     "氏名,会社名,郵便番号,住所1,住所2\n"
     "郵便 太郎,郵便株式会社,100-0013,東京都千代田区霞が関1丁目3番2号,郵便プラザ503室\n",
     {},
     {"2 read: 100-0013|東京都千代田区霞が関1丁目3番2号|郵便プラザ503室|郵便 太郎|郵便株式会社 -> "
      "10000131-3-2-503"}},
    {"blank lines and rows of commas are no rows, and a row keeps its own line",
     "郵便番号,住所\n\n,\n110-0016,東京都台東区台東5-6-3 ABCビル10F\r\n\r\n080-0831,北海道帯広市稲田町南七線 西28\n",
     {},
     {"4 read: 110-0016|東京都台東区台東5-6-3 ABCビル10F||| -> 11000165-6-3-10",
      "6 read: 080-0831|北海道帯広市稲田町南七線 西28||| -> 08008317-28"}},
    {"a bad row fails alone: another count of columns, no postal code, a quote never closed",
     "郵便番号,住所\n100-0013\n,霞が関1丁目3番2号\n\"198-0036,x\n",
     {},
     {"2 unread: |||| -> !1 column(s) where the header has 2", "3 read: |霞が関1丁目3番2号||| -> !no postal code",
      "4 unread: |||| -> !the quote that opens column 1 is never closed: the rest of the file is inside it"}},
    {"Shift_JIS decided by the bytes, its texts handed out as UTF-8",
     SJIS_HEADER + "198-0036,1" + SJIS_CHOME + "6-1," + SJIS_YAMADA + "\r\n",
     {},
     {"2 read: 198-0036|1丁目6-1||山田| -> 19800361-6-1"}},
    {"a Shift_JIS row that does not convert names the line that made the file Shift_JIS",
     // 会社名 in UTF-8 ends E5 90 8D, and 8D leads a Shift_JIS pair that has no second byte.
     "zip,address\n100-0013,会社名\n198-0036,1" + SJIS_CHOME + "\x82\n",
     {},
     {"2 unread: |||| -> !column 2: not valid Shift_JIS (byte 9); line 3 is not valid UTF-8, so the file is read as "
      "Shift_JIS",
      "3 unread: |||| -> !column 2: not valid Shift_JIS (byte 6); line 3 is not valid UTF-8, so the file is read as "
      "Shift_JIS"}},
    {"a byte order mark decides UTF-8 over the encoding given, and is not in the first name",
     "\xEF\xBB\xBF郵便番号,住所\n100-0013,1丁目3番2号\n",
     {TextEncoding::ShiftJis, true, {}, {}},
     {"2 read: 100-0013|1丁目3番2号||| -> 10000131-3-2"}},
    {"UTF-8 given for Shift_JIS bytes refuses the row's bytes",
     "100-0013," + SJIS_YAMADA + "\n",
     {TextEncoding::Utf8, false, ColumnChoice{1, {}}, ColumnChoice{2, {}}},
     {"1 unread: |||| -> !column 2: not valid UTF-8 (byte 1)"}},
    {"columns chosen by number without a header, the count taken from the first row",
     "x,1丁目3番2号,100-0013\ny,3-30-8,263-0023,z\n",
     {{}, false, ColumnChoice{3, {}}, ColumnChoice{2, {}}},
     {"1 read: 100-0013|1丁目3番2号||| -> 10000131-3-2", "2 unread: |||| -> !4 column(s) where the first row has 3"}},
    {"an address column chosen by name is the address alone",
     "Postal Code,Street,住所2\n263-0023,3丁目30-8,郵便ビル403号\n",
     {{}, true, {}, ColumnChoice{0, "street"}},
     {"2 read: 263-0023|3丁目30-8||| -> 26300233-30-8"}},
};

TEST(AddressList, Rows)
{
    for (const RowsCase &row : ROWS_CASES) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> written;
        for (const ListRow &read : RowsOf(row.bytes, row.options)) {
            written.push_back(Written(read));
        }
        EXPECT_EQ(written, row.rows);
    }
}

struct RefusedCase
{
    const char *name;
    std::string bytes;
    ListOptions options;
    // Whether the columns are the caller's to mend (ColumnError) rather than the file (ListError).
    bool columns;
    std::string message;
};

const RefusedCase REFUSED_CASES[] = {
    {"UTF-16", "\xFF\xFE\x1A\x90", {}, false, "'list.csv' is UTF-16: save it as CSV in UTF-8 or Shift_JIS"},
    {"nothing but blank lines", "\n\r\n,,\n", {}, false, "'list.csv' is empty: it has no header row"},
    {"no data row", "郵便番号,住所\n\n", {}, false, "'list.csv' has no data row: nothing is written"},
    {"a header no line end follows",
     "郵便番号,住所",
     {},
     false,
     "cannot read the header of 'list.csv', line 1: no line end follows it, so no row can be told from it; a row "
     "ends with CRLF, LF or CR"},
    {"no data row after a header that names no address",
     "郵便番号,氏名\n",
     {},
     true,
     "the header of 'list.csv' names no address column (住所, 住所1, address or address1); name one, or choose it "
     "with --address-column N|NAME"},
    {"two postal code columns",
     "zip,住所,郵便番号\n1,2,3\n",
     {},
     true,
     "the header of 'list.csv' names two postal code columns, 1 and 3; rename one, or choose one with "
     "--postal-column or --address-column"},
    {"a chosen column past the last",
     "郵便番号,住所\n1,2\n",
     {{}, true, ColumnChoice{3, {}}, {}},
     true,
     "--postal-column 3: 'list.csv' has 2 column(s)"},
    {"a column chosen by a name the header lacks",
     "郵便番号,住所\n1,2\n",
     {{}, true, {}, ColumnChoice{0, "street"}},
     true,
     "--address-column: no column of 'list.csv' is named 'street'"},
    {"a column chosen by name without a header",
     "1,2\n",
     {{}, false, ColumnChoice{1, {}}, ColumnChoice{0, "street"}},
     true,
     "with --no-header there are no column names: give --postal-column and --address-column as numbers"},
    {"no column chosen without a header",
     "1,2\n",
     {{}, false, {}, {}},
     true,
     "--no-header needs --postal-column N and --address-column N"},
};

TEST(AddressList, ListsThatCannotBeRead)
{
    for (const RefusedCase &row : REFUSED_CASES) {
        SCOPED_TRACE(row.name);
        try {
            AddressList list(row.bytes, LIST, row.options);
            ADD_FAILURE() << "the list was read";
        } catch (const ColumnError &error) {
            EXPECT_TRUE(row.columns);
            EXPECT_EQ(error.what(), row.message);
        } catch (const ListError &error) {
            EXPECT_FALSE(row.columns);
            EXPECT_EQ(error.what(), row.message);
        }
    }
}

// The list owns its bytes: a list moved elsewhere, its caller's string long gone, reads on from where it stood.
TEST(AddressList, MovedListReadsOn)
{
    std::optional<AddressList> list;
    {
        std::string bytes = "郵便番号,住所\n100-0013,1丁目3番2号\n080-0831,北海道帯広市稲田町南七線 西28\n";
        list.emplace(AddressList(std::move(bytes), LIST, {}));
    }
    ListRow row;
    ASSERT_TRUE(list->Next(row));
    EXPECT_EQ(row.data, "10000131-3-2");
    AddressList moved = std::move(*list);
    list.reset();
    ASSERT_TRUE(moved.Next(row));
    EXPECT_EQ(row.line, 3);
    EXPECT_EQ(row.data, "08008317-28");
    EXPECT_FALSE(moved.Next(row));
    EXPECT_FALSE(moved.Next(row));
}

TEST(AddressList, EncodingNames)
{
    for (const char *name : {"utf-8", "UTF8", "Utf-8"}) {
        EXPECT_EQ(barcode::address::EncodingNamed(name), TextEncoding::Utf8) << name;
    }
    for (const char *name : {"shift_jis", "Shift-JIS", "SJIS", "cp932"}) {
        EXPECT_EQ(barcode::address::EncodingNamed(name), TextEncoding::ShiftJis) << name;
    }
    for (const char *name : {"", "latin1", "utf-16", "shiftjis"}) {
        EXPECT_EQ(barcode::address::EncodingNamed(name), std::nullopt) << name;
    }
}

TEST(AddressList, FileThatCannotBeRead)
{
    try {
        barcode::address::ReadAddressFile("/nonexistent/list.csv");
        ADD_FAILURE() << "the file was read";
    } catch (const ListError &error) {
        EXPECT_STREQ(error.what(), "cannot read '/nonexistent/list.csv': No such file or directory");
    }
}

} // namespace
