// barcode-encode --addresses run as a program on small address lists, as spreadsheets save them: UTF-8 with and
// without a byte order mark, Shift_JIS (code page 932) as Excel in Japan saves CSV, quotes, bad rows and bad usage.
// The expected data are the worked examples of Japan Post's barcode manual written out by hand; messages are the
// tool's own wording. Shift_JIS files are made from their UTF-8 text by the C library's converter.
#include "support/tool_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using support::RunTool;
using support::ToolRun;

// The manual's worked examples: postal code, address, the data.
const std::string KASUMIGASEKI = "10000131-3-2-503";
const std::string TAITO = "11000165-6-3-10";
const std::string OME = "198003611-6-1-601";
const std::string OBIHIRO = "08008317-28";
const std::string AYABE = "62300116-7LB106";

const std::string EXAMPLE_ROWS = "100-0013,1丁目3番2号 郵便プラザ503室\n"
                                 "110-0016,東京都台東区台東5-6-3 ABCビル10F\n"
                                 "198-0036,東京都青梅市河辺町十一丁目六番地一号 郵便タワー601\n"
                                 "080-0831,北海道帯広市稲田町南七線 西28\n"
                                 "623-0011,京都府綾部市青野町綾部6-7 LプラザB106\n";
const std::string EXAMPLE_DATA = KASUMIGASEKI + "\n" + TAITO + "\n" + OME + "\n" + OBIHIRO + "\n" + AYABE + "\n";

const std::string BOM = "\xEF\xBB\xBF";
const std::string LIST = "list.csv";

// The code page 932 bytes of a UTF-8 text, by the C library; empty when it has no such converter.
std::string ShiftJis(const std::string &utf8)
{
    const iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "no CP932 converter";
        return {};
    }
    std::string out(utf8.size() * 2, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    char *dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    iconv_close(cd);
    EXPECT_NE(result, static_cast<std::size_t>(-1)) << utf8;
    out.resize(out.size() - dstLeft);
    return out;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// An address list in a folder of its own, and the tool run on it there.
class AddressList
{
public:
    explicit AddressList(const std::string &bytes)
    {
        EXPECT_TRUE(dir_.isValid());
        std::ofstream(Path(), std::ios::binary) << bytes;
    }

    std::string Path(const std::string &name = LIST) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    ToolRun Run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--addresses", LIST});
        return RunTool(args, {}, dir_.path());
    }

private:
    QTemporaryDir dir_;
};

struct ListCase
{
    const char *name;
    // The file's bytes.
    std::string bytes;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

// Lists whose rows all give their data.
const std::vector<ListCase> &GoodLists()
{
    static const std::vector<ListCase> cases = {
        {"UTF-8 with a byte order mark", BOM + "郵便番号,住所\n" + EXAMPLE_ROWS, {}, 0, EXAMPLE_DATA, ""},
        {"UTF-8 without one, English names, CRLF",
         "Postal Code,Address\r\n" + EXAMPLE_ROWS + "\r\n",
         {},
         0,
         EXAMPLE_DATA,
         ""},
        {"Shift_JIS without a byte order mark, as Excel saves it",
         ShiftJis("郵便番号,住所\r\n" + EXAMPLE_ROWS),
         {},
         0,
         EXAMPLE_DATA,
         ""},
        {"Shift_JIS named by --encoding cp932",
         ShiftJis("郵便番号,住所\n" + EXAMPLE_ROWS),
         {"--encoding", "cp932"},
         0,
         EXAMPLE_DATA,
         ""},
        // The byte order mark decides over --encoding.
        {"a byte order mark wins over --encoding",
         BOM + "郵便番号,住所\n" + EXAMPLE_ROWS,
         {"--encoding", "sjis"},
         0,
         EXAMPLE_DATA,
         ""},
        // 住所2 follows 住所 after a blank; 氏名 and 会社名 are not in the data. Quotes as Excel writes them, a
        // line break and a doubled quote inside them.
        {"住所2 joined, other columns, quotes",
         ShiftJis("氏名,会社名,郵便番号,住所1,住所2\r\n"
                  "\"郵便 太郎\",\"郵便\"\"プラザ\"\"\",\"100-0013\",\"1丁目3番2号\",\"郵便プラザ503室\"\r\n"
                  "\"台東\r\n花子\",,110-0016,東京都台東区台東5-6-3,ABCビル10F\r\n"
                  "帯広,,080-0831,,北海道帯広市稲田町南七線 西28\r\n"),
         {},
         0,
         KASUMIGASEKI + "\n" + TAITO + "\n" + OBIHIRO + "\n",
         ""},
        {"postal codes with and without the hyphen, full-width",
         "郵便番号,住所\n1000013,1丁目3番2号 郵便プラザ503室\n100-0013,1丁目3番2号 郵便プラザ503室\n"
         "１００－００１３,1丁目3番2号 郵便プラザ503室\n",
         {},
         0,
         KASUMIGASEKI + "\n" + KASUMIGASEKI + "\n" + KASUMIGASEKI + "\n",
         ""},
        {"--no-header with column numbers",
         "1丁目3番2号 郵便プラザ503室,x,100-0013\n北海道帯広市稲田町南七線 西28,y,080-0831\n",
         {"--no-header", "--postal-column", "3", "--address-column", "1"},
         0,
         KASUMIGASEKI + "\n" + OBIHIRO + "\n",
         ""},
        {"columns chosen by name, whatever the header calls them",
         "No,〒,所在地,住所\n1,110-0016,東京都台東区台東5-6-3 ABCビル10F,-\n",
         {"--postal-column", "〒", "--address-column=所在地"},
         0,
         TAITO + "\n",
         ""},
        {"blank rows are skipped",
         "郵便番号,住所\n\n,\n623-0011,京都府綾部市青野町綾部6-7 LプラザB106\n\n",
         {},
         0,
         AYABE + "\n",
         ""},
        // Japan Post's manual barcodes a business's own postal code alone, 100-8792 its own example; a row with no
        // address, or blanks alone, is taken the same way.
        {"no address gives the postal code alone",
         "郵便番号,住所,住所2\n100-8792,,\n100-0013,\u3000 ,\n",
         {},
         0,
         "1008792\n1000013\n",
         ""},
        // Excel for Mac's "CSV (Macintosh)" ends each line with a CR alone.
        {"CR line ends, as a Mac saves CSV",
         "郵便番号,住所,氏名\r100-0013,東京都千代田区霞が関1丁目3番2号,郵便 太郎\r"
         "110-0016,東京都台東区台東5-6-3,台東 花子\r",
         {},
         0,
         "10000131-3-2\n11000165-6-3\n",
         ""},
        {"CR line ends with the address last, in Shift_JIS",
         ShiftJis("郵便番号,氏名,住所\r100-0013,郵便 太郎,東京都千代田区霞が関1丁目3番2号\r"
                  "110-0016,台東 花子,東京都台東区台東5-6-3"),
         {},
         0,
         "10000131-3-2\n11000165-6-3\n",
         ""},
    };
    return cases;
}

// Bad rows fail alone, each with its first line in the file; the others go on.
const std::vector<ListCase> &BadRows()
{
    static const std::vector<ListCase> cases = {
        {"too many and too few columns, no postal code",
         "郵便番号,住所\n"
         "100-0013,1丁目3番2号 郵便プラザ503室\n"
         "110-0016,東京都台東区台東5-6-3,ABCビル10F\n"
         "198-0036\n"
         "080-0831,\n"
         "080-0831,\u3000 \n"
         ",京都府綾部市青野町綾部6-7 LプラザB106\n"
         "\"623-0011\",\"京都府綾部市\n青野町綾部6-7 LプラザB106\"x\n"
         "623-0011,京都府綾部市青野町綾部6-7 LプラザB106\n",
         {},
         1,
         KASUMIGASEKI + "\n\n\n0800831\n0800831\n\n\n" + AYABE + "\n",
         "line 3: 3 column(s) where the header has 2\n"
         "line 4: 1 column(s) where the header has 2\n"
         "line 7: no postal code\n"
         "line 8: column 2 has text after its closing quote\n"
         "4 row(s) failed\n"},
        {"CR, LF and CRLF mixed, each line counted",
         "郵便番号,住所\r\n100-0013,1丁目3番2号\r110-0016,東京都台東区台東5-6-3\n198-0036,十一丁目六番地一号\r\n"
         "080-0831,北海道帯広市稲田町南七線 西28\r12-345,1丁目\n",
         {},
         1,
         "10000131-3-2\n11000165-6-3\n198003611-6-1\n08008317-28\n\n",
         "line 6: postal code is not 7 digits: \"12-345\"\n1 row(s) failed\n"},
        // Rows joined by a line separator the reader does not take are inside the header: refused, not read as
        // a header alone.
        {"rows joined by no line end the reader takes",
         "郵便番号,住所\u2028100-0013,1丁目3番2号\u2028110-0016,台東5-6-3",
         {},
         1,
         "",
         "cannot read the header of 'list.csv', line 1: no line end follows it, so no row can be told from it; a "
         "row ends with CRLF, LF or CR\n"},
        // A field of megabytes is no address: refused before it is read as one, at any size past 64 KiB.
        {"a field longer than an address list takes",
         "郵便番号,住所\n100-0013," + std::string(65537, '1') + "\n100-0013,1丁目3番2号\n",
         {},
         1,
         "\n10000131-3-2\n",
         "line 2: column 2 holds 65537 bytes, more than the 65536 a field of an address list takes\n1 row(s) failed\n"},
        {"a quote never closed ends the list",
         "郵便番号,住所\n080-0831,北海道帯広市稲田町南七線 西28\n\"623-0011,京都府\n100-0013,1丁目3番2号\n",
         {},
         1,
         OBIHIRO + "\n\n",
         "line 3: the quote that opens column 1 is never closed: the rest of the file is inside it\n"
         "1 row(s) failed\n"},
        {"--no-header: the first row sets the columns",
         "100-0013,1丁目3番2号 郵便プラザ503室\n080-0831,北海道帯広市稲田町南七線 西28,x\n",
         {"--no-header", "--postal-column", "1", "--address-column", "2"},
         1,
         KASUMIGASEKI + "\n\n",
         "line 2: 3 column(s) where the first row has 2\n1 row(s) failed\n"},
        // 1丁目 is 5 bytes in Shift_JIS; a lead byte with nothing after it cannot be converted.
        {"Shift_JIS bytes that do not convert",
         ShiftJis("郵便番号,住所\n100-0013,1丁目3番2号 郵便プラザ503室\n") + ShiftJis("198-0036,1丁目") + "\x82\n" +
             ShiftJis("080-0831,北海道帯広市稲田町南七線 西28\n"),
         {},
         1,
         KASUMIGASEKI + "\n\n" + OBIHIRO + "\n",
         "line 3: column 2: not valid Shift_JIS (byte 6); line 1 is not valid UTF-8, so the file is read as "
         "Shift_JIS\n1 row(s) failed\n"},
        // One Shift_JIS row makes a UTF-8 file Shift_JIS; the UTF-8 rows then fail, and name the row that decided.
        // 会社名 in UTF-8 ends E5 90 8D: 8D leads a Shift_JIS pair that has no second byte.
        {"a Shift_JIS row in a UTF-8 file, its header refused",
         "郵便番号,住所,会社名\n100-0013,1丁目3番2号,郵便\n" + ShiftJis("110-0016,東京都台東区台東5-6-3,台東\n"),
         {},
         1,
         "",
         "cannot read the header of 'list.csv', line 1: column 3: not valid Shift_JIS (byte 9); line 3 is not valid "
         "UTF-8, so the file is read as Shift_JIS; --encoding names the file's encoding\n"},
        // 千 in UTF-8 is E5 8D 83, and 83 E4 (with 代's first byte) is no code page 932 character.
        {"a Shift_JIS row in a UTF-8 file, a UTF-8 row refused",
         "postal code,address\r100-0013,東京都千代田区霞が関1丁目3番2号\r" +
             ShiftJis("110-0016,東京都台東区台東5-6-3\r"),
         {},
         1,
         "\n11000165-6-3\n",
         "line 2: column 2: not valid Shift_JIS (byte 12); line 3 is not valid UTF-8, so the file is read as "
         "Shift_JIS\n1 row(s) failed\n"},
        {"Shift_JIS read as UTF-8 by --encoding",
         ShiftJis("100-0013,1丁目3番2号 郵便プラザ503室\n080-0831,北海道帯広市稲田町南七線 西28\n"),
         {"--encoding", "UTF-8", "--no-header", "--postal-column", "1", "--address-column", "2"},
         1,
         "\n\n",
         "line 1: column 2: not valid UTF-8 (byte 2)\nline 2: column 2: not valid UTF-8 (byte 1)\n"
         "2 row(s) failed\n"},
        {"a header that is not the encoding named",
         ShiftJis("郵便番号,住所\n" + EXAMPLE_ROWS),
         {"--encoding", "utf-8"},
         1,
         "",
         "cannot read the header of 'list.csv', line 1: column 1: not valid UTF-8 (byte 1); --encoding names the "
         "file's encoding\n"},
        {"an empty file", "", {}, 1, "", "'list.csv' is empty: it has no header row\n"},
        {"a UTF-16 file",
         std::string("\xFF\xFE\x43\x90\xBF\x4F", 6),
         {},
         1,
         "",
         "'list.csv' is UTF-16: save it as CSV in UTF-8 or Shift_JIS\n"},
        // A list without a data row fails with or without --labels, by the one rule of the README.
        {"a header alone", "郵便番号,住所\n", {}, 1, "", "'list.csv' has no data row: nothing is written\n"},
        {"an empty file without a header",
         "",
         {"--no-header", "--postal-column", "1", "--address-column", "2"},
         1,
         "",
         "'list.csv' has no data row: nothing is written\n"},
    };
    return cases;
}

void CheckRun(const ListCase &row)
{
    SCOPED_TRACE(row.name);
    const AddressList list(row.bytes);
    const ToolRun run = list.Run(row.args);
    EXPECT_EQ(run.status, row.status) << run.err;
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
}

TEST(AddressLists, EveryRowGivesItsData)
{
    for (const ListCase &row : GoodLists()) {
        CheckRun(row);
    }
}

TEST(AddressLists, BadRowsFailAlone)
{
    for (const ListCase &row : BadRows()) {
        CheckRun(row);
    }
}

struct UsageCase
{
    const char *name;
    std::string bytes;
    std::vector<std::string> args;
    // What the message after "barcode-encode: " holds.
    std::string err;
};

const std::vector<UsageCase> &UsageCases()
{
    static const std::vector<UsageCase> cases = {
        {"no postal code column", "氏名,住所\n", {}, "the header of 'list.csv' names no postal code column"},
        {"no address column", ShiftJis("郵便番号,氏名\n"), {}, "the header of 'list.csv' names no address column"},
        // This UTF-8 header happens to convert as Shift_JIS too, into names that mean nothing.
        {"a UTF-8 header read as Shift_JIS for one row",
         "郵便番号,住所,氏名\n" + ShiftJis("110-0016,東京都台東区台東5-6-3,台東 花子\n"),
         {},
         "choose it with --postal-column N|NAME; line 2 is not valid UTF-8, so the file is read as Shift_JIS"},
        {"a column named twice", "郵便番号,住所,zip\n", {}, "names two postal code columns, 1 and 3"},
        {"a column number past the header",
         "郵便番号,住所\n",
         {"--address-column", "3"},
         "--address-column 3: 'list.csv' has 2 column(s)"},
        {"a column name not in the header",
         "郵便番号,住所\n",
         {"--postal-column", "zip4"},
         "--postal-column: no column of 'list.csv' is named 'zip4'"},
        {"column 0", "", {"--postal-column", "0"}, "--postal-column takes a whole number from 1 to 10000, not '0'"},
        {"--no-header without the columns",
         "",
         {"--no-header", "--postal-column", "1"},
         "--no-header needs --postal-column N and --address-column N"},
        {"--no-header with a column name",
         "",
         {"--no-header", "--postal-column", "1", "--address-column", "住所"},
         "with --no-header there are no column names"},
        {"an unknown encoding", "", {"--encoding", "latin1"}, "unknown encoding 'latin1': use utf-8 or shift_jis"},
        {"-t", "", {"-t", "customer"}, "--addresses makes customer barcodes and takes no -t"},
        {"--batch", "", {"--batch"}, "takes no --batch"},
        {"--height", "", {"-o", "{n}.png", "--height", "5"}, "takes no --height"},
        {"-o without {n}", "", {"-o", "x.png"}, "with --addresses, -o needs {n} in the file name"},
        {"--point without -o", "", {"--point", "10"}, "--point needs -o FILE"},
        {"--labels without -o", "", {"--labels"}, "--labels needs -o FILE"},
        {"--labels to a PNG", "", {"--labels", "-o", "labels.png"}, "--labels writes a PDF: -o labels.png must end"},
        {"a sheet option without --labels", "", {"--grid", "2x6", "-o", "{n}.png"}, "--grid lays out a label sheet"},
        {"an unknown paper", "", {"--labels", "--paper", "A3", "-o", "l.pdf"}, "--paper takes A4, B5 or Letter"},
        {"a label size without its height",
         "",
         {"--labels", "--label", "86.4", "-o", "l.pdf"},
         "--label takes WIDTHxHEIGHT in millimetres"},
        {"a grid that leaves the paper",
         "",
         {"--labels", "--grid", "3x6", "-o", "l.pdf"},
         "label sheet: 3 labels across take 259.2 mm"},
        {"labels too narrow for the barcode",
         "",
         {"--labels", "--grid", "3x8", "--label", "70x33.9", "-o", "l.pdf"},
         "the customer barcode at 10 point takes 82.89 x 7.62 mm"},
        {"an unknown face", "", {"--labels", "--face", "kaisho", "-o", "l.pdf"}, "--face takes gothic or mincho"},
        {"DATA", "", {"1000013"}, "--addresses reads its rows from list.csv; remove '1000013'"},
    };
    return cases;
}

TEST(AddressLists, BadUsage)
{
    for (const UsageCase &row : UsageCases()) {
        SCOPED_TRACE(row.name);
        const AddressList list(row.bytes);
        const ToolRun run = list.Run(row.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("barcode-encode: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: barcode-encode"), std::string::npos) << run.err;
    }
}

TEST(AddressLists, OptionsOfAddressListsNeedOne)
{
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"--encoding", "sjis", "-t", "customer", "1000013"},
             {"--no-header", "-t", "customer", "1000013"},
             {"--address-column", "2", "-t", "customer", "1000013"},
             {"--labels", "-t", "customer", "1000013"},
             {"--outline", "-t", "customer", "1000013"},
         }) {
        SCOPED_TRACE(args.front());
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("barcode-encode: " + args.front() + " needs --addresses FILE\n"), std::string::npos)
            << run.err;
    }
}

TEST(AddressLists, FileThatCannotBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &[name, reason] :
         {std::pair<std::string, std::string>{"missing.csv", "No such file or directory"}, {".", "Is a directory"}}) {
        SCOPED_TRACE(name);
        const ToolRun run = RunTool({"--addresses", name}, {}, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "cannot read '" + name + "': " + reason + "\n");
    }
}

// Output that cannot be written is reported, and the rows are not counted as done.
TEST(AddressLists, StandardOutputFull)
{
    const AddressList list(BOM + "郵便番号,住所\n" + EXAMPLE_ROWS);
    const std::string errPath = list.Path() + ".err";
    const std::string command =
        std::string("'") + BARCODE_ENCODE + "' --addresses '" + list.Path() + "' >/dev/full 2>'" + errPath + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(errPath), "cannot write standard output: No space left on device\n");
}

// The rows as labels: every row that can be read gets its label, a row without a barcode is reported with its
// line, and a row that cannot be read has no label. The sheet itself is looked at by the sheet tests.
TEST(AddressLabels, EveryReadableRowGetsALabelAndFailuresAreNamed)
{
    const AddressList list(ShiftJis("郵便番号,住所,会社名,氏名\n"
                                    "100-0013,1丁目3番2号 郵便プラザ503室,,郵便 花子\n"
                                    "100-0013,,日本郵便株式会社,郵便 太郎\n"
                                    "12-345,東京都,,\n"
                                    "110-0016,東京都台東区台東5-6-3\n"));
    const ToolRun run = list.Run({"--labels", "--skip", "11", "-o", "labels.pdf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "line 4: postal code is not 7 digits: \"12-345\"; its label has no barcode\n"
                       "line 5: 2 column(s) where the header has 4; the row has no label\n"
                       "2 row(s) failed\n");
    const std::string pdf = ReadFile(list.Path("labels.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Count 2 >>"), std::string::npos) << "three labels after 11 skipped";
}

// A list with CR line ends, as a Mac saves CSV, gives a label a row.
TEST(AddressLabels, CrLineEndsGiveALabelARow)
{
    const AddressList list("郵便番号,住所,氏名\r100-0013,東京都千代田区霞が関1丁目3番2号,郵便 太郎\r"
                           "110-0016,東京都台東区台東5-6-3,台東 花子\r");
    const ToolRun run = list.Run({"--labels", "--skip", "11", "-o", "labels.pdf"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string pdf = ReadFile(list.Path("labels.pdf"));
    EXPECT_NE(pdf.find("/Count 2 >>"), std::string::npos) << "two labels after 11 skipped";
}

// A sheet that cannot be written leaves nothing behind and fails the run; so does a list with no row to print.
TEST(AddressLabels, NoSheetIsWrittenWhenThereIsNothingOrNowhereToWrite)
{
    // A sheet that cannot be written stops the rows at the first label: the row without a postal code after it is
    // never reached, and the run says only what must be mended.
    const AddressList list("郵便番号,住所\n" + EXAMPLE_ROWS + ",1丁目3番2号\n");
    const ToolRun unwritable = list.Run({"--labels", "-o", "missing/labels.pdf"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "cannot write 'missing/labels.pdf': No such file or directory\n");
    const AddressList empty("郵便番号,住所\n");
    const ToolRun nothing = empty.Run({"--labels", "-o", "labels.pdf"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err, "'list.csv' has no data row: nothing is written\n");
    EXPECT_FALSE(std::filesystem::exists(empty.Path("labels.pdf")));
}

// A label is printed only as its row says it: text that would be smaller than 6 point, or a character the face has
// no glyph for (an emoji would print as an empty box), fails the row, named by its line, and the row gets no label.
TEST(AddressLabels, LabelsThatCannotBeReadAreLeftOutAndNamed)
{
    std::string endless;
    for (int i = 0; i < 200; ++i) {
        endless += "長い住所";
    }
    const AddressList list("郵便番号,住所,氏名\n"
                           "100-0013,1丁目3番2号 郵便プラザ503室,郵便 花子\n"
                           "100-0013,1丁目3番2号 " +
                           endless +
                           ",郵便 太郎\n"
                           "100-0013,1丁目3番2号,郵便 \U0001F600\n");
    const ToolRun run = list.Run({"--labels", "-o", "labels.pdf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "line 3: the text does not fit the label at 6 point, the least size printed; the row has no "
                       "label\n"
                       "line 4: the labels' face has no \U0001F600 (U+1F600); the row has no label\n"
                       "2 row(s) failed\n");
    const std::string pdf = ReadFile(list.Path("labels.pdf"));
    EXPECT_NE(pdf.find("/Count 1 >>"), std::string::npos);
    // One label's page: its text and bars, and no second label's.
    EXPECT_EQ(pdf.find("/Count 2 >>"), std::string::npos);
}

// -o - is standard output, the very PDF a file gets, for a pipe into lp; -o with {n} would name a file a row, and is
// refused.
TEST(AddressLabels, StandardOutputTakesTheSheetAndAPatternIsRefused)
{
    const AddressList list("郵便番号,住所\n" + EXAMPLE_ROWS);
    ASSERT_EQ(list.Run({"--labels", "-o", "labels.pdf"}).status, 0);
    for (const char *name : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        const ToolRun piped = list.Run({"--labels", "-o", name});
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out, ReadFile(list.Path("labels.pdf")));
    }
    const ToolRun pattern = list.Run({"--labels", "-o", "labels-{n}.pdf"});
    EXPECT_EQ(pattern.status, 2);
    EXPECT_NE(pattern.err.find("-o labels-{n}.pdf has {n}"), std::string::npos) << pattern.err;
    EXPECT_FALSE(std::filesystem::exists(list.Path("labels-{n}.pdf")));
}

// A signal while the sheets are written stops the run at once: the file written before stays as it was, no
// temporary file is left, and the run says so and exits with 128 + the signal. The list is long enough to take
// seconds: 300,000 rows, some three times the second the signal waits for.
TEST(AddressLabels, ASignalLeavesTheOlderSheetWhole)
{
    std::string rows = "郵便番号,住所,氏名\n";
    for (int i = 0; i < 300000; ++i) {
        rows += "100-0013,東京都千代田区霞が関1丁目3番2号 郵便プラザ503室,郵便 太郎\n";
    }
    const AddressList list(rows);
    const std::string older = "%PDF- an older sheet\n";
    std::ofstream(list.Path("labels.pdf"), std::ios::binary) << older;
    const std::string errPath = list.Path("err.txt");
    const std::string folder = list.Path(".");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(folder.c_str()) == 0 && freopen(errPath.c_str(), "w", stderr) != nullptr) {
            execl(BARCODE_ENCODE, BARCODE_ENCODE, "--addresses", LIST.c_str(), "--labels", "-o", "labels.pdf",
                  static_cast<char *>(nullptr));
        }
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const auto signalled = std::chrono::steady_clock::now();
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(2));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(ReadFile(list.Path("labels.pdf")), older);
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{LIST, "labels.pdf", "err.txt"}));
    const std::string err = ReadFile(errPath);
    EXPECT_EQ(err.rfind("interrupted by SIGTERM after line ", 0), 0u) << err;
    EXPECT_NE(err.find("'labels.pdf' is not written, and a file of that name is left as it was"), std::string::npos)
        << err;
}

// -o with {n}: each row's customer barcode in a file named by its line, the very file -t customer writes for the
// row's data; a failed row writes none.
TEST(AddressLabels, OneFileARowIsTheCustomerBarcodeOfItsData)
{
    const AddressList list("郵便番号,住所\n" + EXAMPLE_ROWS.substr(0, EXAMPLE_ROWS.find('\n') + 1) +
                           ",1丁目\n080-0831,北海道帯広市稲田町南七線 西28\n");
    const ToolRun run = list.Run({"--point", "9", "--dpi", "600", "-o", "customer-{n}.svg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "barcode-encode: X is 0.550333 mm (13 dots at 600 dpi), the nearest whole number of dots to "
                       "0.54 mm\nline 3: no postal code\n1 row(s) failed\n");
    EXPECT_FALSE(std::filesystem::exists(list.Path("customer-3.svg")));
    for (const auto &[line, data] : {std::pair<std::string, std::string>{"2", KASUMIGASEKI}, {"4", OBIHIRO}}) {
        SCOPED_TRACE(line);
        const ToolRun single =
            RunTool({"-t", "customer", "--point", "9", "--dpi", "600", "-o", list.Path("single.svg"), data});
        ASSERT_EQ(single.status, 0) << single.err;
        EXPECT_EQ(ReadFile(list.Path("customer-" + line + ".svg")), ReadFile(list.Path("single.svg")));
    }
}

// --help names the options, and its example, run as a shell runs it, writes the data of the list it names.
TEST(AddressLists, HelpExampleRuns)
{
    const std::string help = RunTool({"--help"}).out;
    for (const char *text : {"--addresses FILE", "--encoding E", "--postal-column C", "--address-column C",
                             "--no-header", "--labels", "--paper P", "--label WxH", "--grid CxR", "--origin X,Y",
                             "--pitch DX,DY", "--skip N", "--outline", "--face F"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    const std::string prefix = "  barcode-encode --addresses ";
    const std::size_t at = help.find(prefix, help.find("Examples:"));
    ASSERT_NE(at, std::string::npos);
    const std::string example = help.substr(at + 2, help.find('\n', at) - at - 2);
    ASSERT_EQ(example, "barcode-encode --addresses 住所録.csv > data.txt");
    const AddressList list("");
    std::ofstream(list.Path("住所録.csv"), std::ios::binary) << ShiftJis("郵便番号,住所\r\n" + EXAMPLE_ROWS);
    const std::string command = "cd '" + list.Path(".") + "' && PATH='" +
                                std::filesystem::path(BARCODE_ENCODE).parent_path().string() + "' " + example;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(list.Path("data.txt")), EXAMPLE_DATA);
}

} // namespace
