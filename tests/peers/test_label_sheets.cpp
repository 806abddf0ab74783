// Sheets of address labels as barcode-encode --labels writes them, printed at 600 dpi by pdftoppm and looked at as a
// label printer and a sorting machine would: every label where the sheet's geometry puts it, no ink outside the
// labels, and each label's customer barcode read back bar by bar, by a four-state reader written here from Japan
// Post's character table, against the data --addresses gives for its row and against Zint's symbol for that data.
// The label boxes are worked out here from the options; nothing is taken from the program's own layout.
#include "known_differences.h"
#include "support/pictures.h"
#include "support/tool_run.h"
#include "support/zint_encoder.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using peer::Difference;

constexpr double MM_PER_INCH = 25.4;
// The program's resolution unless told otherwise, and the one every sheet is printed at here.
constexpr int DPI = 600;

// ---- A four-state reader ----

// The bar kinds as Japan Post's character table numbers them.
constexpr char LONG = '1';
constexpr char ASCENDER = '2';
constexpr char DESCENDER = '3';
constexpr char TIMING = '4';

// Each character's three bars, indexed by its value in the check sum: the digits 0 to 9, the hyphen 10 and the
// control codes CC1 to CC8 11 to 18.
constexpr std::array<std::string_view, 19> CHARACTER_BARS = {
    "144", "114", "132", "312", "123", "141", "321", "213", "231", "411", // 0 to 9
    "414",                                                                // -
    "324", "342", "234", "432", "243", "423", "441", "111",               // CC1 to CC8
};
constexpr int HYPHEN = 10;
constexpr int CC1 = 11;
constexpr std::string_view START = "13";
constexpr std::string_view STOP = "31";
// Seven postal code digits and thirteen address characters, then the check character.
constexpr int POSTAL_DIGITS = 7;
constexpr int DATA_CHARACTERS = 20;
constexpr int BARS = 2 + 3 * (DATA_CHARACTERS + 1) + 2;
// A run of this many even bars on one pixel row is taken for a symbol; no line of text makes one.
constexpr int LEAST_EVEN_BARS = 20;
// Below this grey a pixel is a bar's.
constexpr int DARK = 128;

// What a symbol's bars say: its data, letters made whole again and the CC4 that fill unused positions left off, or
// why they say nothing.
struct Decoded
{
    std::string text;
    std::string fault;
};

Decoded DecodeBars(std::string_view kinds)
{
    if (kinds.size() != static_cast<std::size_t>(BARS)) {
        return {{}, std::to_string(kinds.size()) + " bars, not " + std::to_string(BARS)};
    }
    if (kinds.substr(0, 2) != START || kinds.substr(BARS - 2) != STOP) {
        return {{}, "no start or stop bars: " + std::string(kinds)};
    }
    std::vector<int> values;
    int sum = 0;
    for (int i = 0; i <= DATA_CHARACTERS; ++i) {
        const std::string_view bars = kinds.substr(2 + 3 * static_cast<std::size_t>(i), 3);
        const auto found = std::find(CHARACTER_BARS.begin(), CHARACTER_BARS.end(), bars);
        if (found == CHARACTER_BARS.end()) {
            return {{}, "character " + std::to_string(i + 1) + " has bars " + std::string(bars)};
        }
        values.push_back(static_cast<int>(found - CHARACTER_BARS.begin()));
        sum += values.back();
    }
    if (sum % 19 != 0) {
        return {{}, "check character wrong: the values add up to " + std::to_string(sum) + ", not a multiple of 19"};
    }
    Decoded decoded;
    for (int i = 0; i < POSTAL_DIGITS; ++i) {
        if (values[i] > 9) {
            return {{}, "postal code position " + std::to_string(i + 1) + " is no digit"};
        }
        decoded.text += static_cast<char>('0' + values[i]);
    }
    std::string address;
    for (int i = POSTAL_DIGITS; i < DATA_CHARACTERS; ++i) {
        const int value = values[i];
        if (value <= 9) {
            address += static_cast<char>('0' + value);
        } else if (value == HYPHEN) {
            address += '-';
        } else if (value < CC1 + 3 && i + 1 < DATA_CHARACTERS && values[i + 1] <= 9) {
            // A letter is a control code and a digit: A to J after CC1, K to T after CC2, U to Z after CC3.
            const char letter = static_cast<char>("AKU"[value - CC1] + values[i + 1]);
            if (letter > 'Z') {
                return {{}, "no letter is CC3 and " + std::to_string(values[i + 1])};
            }
            address += letter;
            ++i;
        } else {
            address += "<CC" + std::to_string(value - CC1 + 1) + ">";
        }
    }
    const std::string padding = "<CC4>";
    while (address.size() >= padding.size() &&
           address.compare(address.size() - padding.size(), padding.size(), padding) == 0) {
        address.resize(address.size() - padding.size());
    }
    decoded.text += address;
    return decoded;
}

// A bar as printed: pixel columns left to right - 1, rows top to bottom - 1.
struct Bar
{
    int left;
    int right;
    int top;
    int bottom;
};

struct Reading
{
    // Left to right; none when no symbol was found.
    std::vector<Bar> bars;
    // Each bar's kind, LONG to TIMING, or '?' for a bar of no kind's height.
    std::string kinds;
    // The pixel row the bars were found on, inside the timing band.
    int row = -1;
    Decoded decoded;

    QRect Bounds() const
    {
        QRect bounds;
        for (const Bar &bar : bars) {
            bounds |= QRect(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
        }
        return bounds;
    }
};

unsigned char Grey(const QImage &grey, int x, int y)
{
    return grey.constScanLine(y)[x];
}

struct Run
{
    int left;
    int right;
};

std::vector<Run> DarkRuns(const QImage &grey, int y, int left, int right)
{
    std::vector<Run> runs;
    for (int x = left; x < right;) {
        if (Grey(grey, x, y) >= DARK) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < right && Grey(grey, x, y) < DARK) {
            ++x;
        }
        runs.push_back({start, x});
    }
    return runs;
}

// The longest chain of runs of one width (give or take two pixels) at one pitch (likewise), the pitch about twice
// the width: a pixel row through the timing band crosses every bar of a symbol so.
std::vector<Run> EvenRuns(const std::vector<Run> &runs)
{
    std::vector<Run> best;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        const int width = runs[i].right - runs[i].left;
        const int pitch = runs[i + 1].left - runs[i].left;
        if (2 * pitch < 3 * width || 2 * pitch > 5 * width) {
            continue;
        }
        std::size_t j = i + 1;
        while (j < runs.size() && std::abs(runs[j].right - runs[j].left - width) <= 2 &&
               std::abs(runs[j].left - runs[j - 1].left - pitch) <= 2) {
            ++j;
        }
        if (j - i > best.size()) {
            best.assign(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
        }
    }
    return best;
}

// Reads the customer barcode within region of a grey picture: the rows where the most bars stand evenly spaced are
// the timing band; each bar is followed up and down from the middle of that band at its centre column, and its
// kind told by whether it reaches the band of all bars' top and bottom (within a sixth of the band's height) and
// checked against that kind's height.
Reading ReadFourState(const QImage &grey, const QRect &region)
{
    Reading reading;
    std::vector<int> rows;
    std::size_t most = LEAST_EVEN_BARS;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const std::size_t count = EvenRuns(DarkRuns(grey, y, region.left(), region.right() + 1)).size();
        if (count > most) {
            most = count;
            rows.clear();
        }
        if (count == most) {
            rows.push_back(y);
        }
    }
    if (rows.empty()) {
        return reading;
    }
    reading.row = rows[rows.size() / 2];
    for (const Run &run : EvenRuns(DarkRuns(grey, reading.row, region.left(), region.right() + 1))) {
        const int x = (run.left + run.right) / 2;
        Bar bar{run.left, run.right, reading.row, reading.row + 1};
        while (bar.top > region.top() && Grey(grey, x, bar.top - 1) < DARK) {
            --bar.top;
        }
        while (bar.bottom <= region.bottom() && Grey(grey, x, bar.bottom) < DARK) {
            ++bar.bottom;
        }
        reading.bars.push_back(bar);
    }
    const QRect band = reading.Bounds();
    const int height = band.height();
    for (const Bar &bar : reading.bars) {
        const bool top = bar.top - band.top() <= height / 6;
        const bool bottom = band.top() + height - bar.bottom <= height / 6;
        const char kind = top ? (bottom ? LONG : ASCENDER) : (bottom ? DESCENDER : TIMING);
        const int thirds = kind == LONG ? 3 : kind == TIMING ? 1 : 2;
        reading.kinds += std::abs(3 * (bar.bottom - bar.top) - thirds * height) <= height / 3 ? kind : '?';
    }
    reading.decoded = DecodeBars(reading.kinds);
    return reading;
}

// Zint's bars as kinds. Its grid's columns alternate bar and gap, and a bar's mask over the top, middle and bottom
// rows (4, 2 and 1) is 7 for a long bar, 6 an ascender, 3 a descender and 2 a timing bar.
std::string ZintKinds(const peer::ZintSymbol &symbol)
{
    const std::string masks = peer::FourStateMasks(symbol.rows);
    std::string kinds;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const char mask = masks[i];
        if (i % 2 == 1) {
            if (mask != '0') {
                return kinds + "?";
            }
            continue;
        }
        kinds += mask == '7' ? LONG : mask == '6' ? ASCENDER : mask == '3' ? DESCENDER : mask == '2' ? TIMING : '?';
    }
    return kinds;
}

// Data whose characters cover the whole table Zint uses: every digit, the hyphen, every letter, and positions left
// over for CC4.
const char *const TABLE_DATA[] = {
    "1234567890-",        "0000000ABCDEF", "9999999GHIJKL",    "5555555MNOPQR",   "1111111STUVWX",
    "2222222YZ-12345678", "1050011",       "10000131-3-2-503", "62300116-7LB106",
};

// The table against Zint's: each character's bars as Zint draws them decode to the data it was given, the check
// character included.
TEST(FourStateReader, TableReadsZintsSymbols)
{
    for (const char *data : TABLE_DATA) {
        SCOPED_TRACE(data);
        const peer::ZintSymbol zint = peer::ZintEncode(BARCODE_JAPANPOST, data);
        ASSERT_TRUE(zint.Made()) << zint.message;
        const Decoded decoded = DecodeBars(ZintKinds(zint));
        EXPECT_EQ(decoded.fault, "");
        EXPECT_EQ(decoded.text, data);
    }
}

// The reader itself, on pictures drawn from Zint's grid: it reads the symbol, and any one bar drawn as another kind
// makes it read nothing rather than other data.
TEST(FourStateReader, ReadsDrawnSymbolsAndRefusesAnyChangedBar)
{
    constexpr int m = 6;
    constexpr int margin = 40;
    const std::string data = "62300116-7LB106";
    const std::string masks = peer::FourStateMasks(peer::ZintEncode(BARCODE_JAPANPOST, data).rows);
    ASSERT_EQ(masks.size(), 2U * BARS - 1);
    const auto read = [&](const std::string &elements) {
        const QImage picture =
            support::FourStateImage(QByteArray::fromStdString(elements), m,
                                    2 * margin + m * static_cast<int>(elements.size()), 6 * m, margin)
                .convertToFormat(QImage::Format_Grayscale8);
        return ReadFourState(picture, picture.rect());
    };
    const Reading whole = read(masks);
    EXPECT_EQ(whole.decoded.text, data) << whole.decoded.fault;
    int refused = 0;
    for (std::size_t i = 0; i < masks.size(); i += 2) {
        for (const char other : {'7', '6', '3', '2'}) {
            if (other == masks[i]) {
                continue;
            }
            std::string changed = masks;
            changed[i] = other;
            const Reading reading = read(changed);
            EXPECT_EQ(reading.decoded.text, "") << "bar " << i / 2 + 1 << " drawn as " << other;
            refused += !reading.decoded.fault.empty();
        }
    }
    EXPECT_EQ(refused, 3 * BARS);
}

// ---- Running the tools ----

// A program run to its end with input on its standard input: its status and standard output. A program that does
// not start or finish is a test failure.
struct Program
{
    int status = -1;
    std::string out;
    std::string err;
};

Program RunProgram(const QString &name, const QStringList &arguments, const std::string &input = {})
{
    QProcess process;
    process.start(name, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << name.toStdString() << " did not start";
        return {};
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << name.toStdString() << " did not finish";
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// Page page (from 1) of a PDF as pdftoppm prints it in grey at dpi, one pixel a dot.
QImage PrintPage(const QString &pdf, int page, const QString &prefix, int dpi)
{
    const QString number = QString::number(page);
    const Program run =
        RunProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-f"), number,
                    QStringLiteral("-l"), number, QStringLiteral("-singlefile"), pdf, prefix});
    EXPECT_EQ(run.status, 0) << run.err;
    // A page at 600 dpi is larger than Qt reads by default: Letter in grey is 35 MB.
    QImageReader::setAllocationLimit(1024);
    return QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

int Dots(double mm)
{
    return static_cast<int>(std::lround(mm * DPI / MM_PER_INCH));
}

double Millimetres(double pixels)
{
    return pixels * MM_PER_INCH / DPI;
}

double Pixels(double mm)
{
    return mm * DPI / MM_PER_INCH;
}

// Our own single symbols, as exported to PDF at 8, 10 and 11.5 point, read as their data and as Zint's bars: the
// reader and its table against the program's customer barcode before any label is looked at.
TEST(FourStateReader, ReadsOurPrintedSymbols)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("symbol.pdf"));
    for (const char *data : {"1050011", "10000131-3-2-503", "62300116-7LB106", "2222222YZ-12345678"}) {
        for (const double point : {8.0, 10.0, 11.5}) {
            SCOPED_TRACE(std::string(data) + " at " + std::to_string(point) + " point");
            const support::ToolRun run = support::RunTool({"-t", "customer", "--point", std::to_string(point), "--dpi",
                                                           std::to_string(DPI), "-o", pdf.toStdString(), data});
            ASSERT_EQ(run.status, 0) << run.err;
            const QImage page = PrintPage(pdf, 1, dir.filePath(QStringLiteral("page")), DPI);
            ASSERT_FALSE(page.isNull());
            const Reading reading = ReadFourState(page, page.rect());
            EXPECT_EQ(reading.decoded.fault, "");
            EXPECT_EQ(reading.decoded.text, data);
            EXPECT_EQ(reading.kinds, ZintKinds(peer::ZintEncode(BARCODE_JAPANPOST, data)));
            for (const Bar &bar : reading.bars) {
                EXPECT_EQ(bar.right - bar.left, Dots(0.06 * point));
            }
        }
    }
}

// ---- The address list ----

struct AddressRow
{
    const char *postalCode;
    const char *address;
    const char *address2;
    const char *name;
    const char *company;
    // False for a row whose barcode cannot be made: its label is printed without one.
    bool barcode;
};

// Japan Post's worked examples and addresses like them, kanji and full-width digits as people type them, one
// address long enough to need shrinking or wrapping, a letter that falls on the last data position, a row without
// an address that makes the postal code's barcode alone, and a row that cannot make a barcode. Company names with a
// comma are quoted in the file.
const AddressRow ROWS[] = {
    {"100-0013", "東京都千代田区霞が関1丁目3番2号", "郵便プラザ503室", "日本 太郎", "郵便事業株式会社", true},
    {"110-0016", "東京都台東区台東5-6-3", "ABCビル10F", "台東 花子", "株式会社ABC", true},
    {"198-0036", "東京都青梅市河辺町十一丁目六番地一号", "郵便タワー601", "青梅 一郎", "", true},
    {"080-0831", "北海道帯広市稲田町南七線", "西28", "帯広 次郎", "稲田農園", true},
    {"623-0011", "京都府綾部市青野町綾部6-7", "LプラザB106", "綾部 三郎", "綾部商事, 本社", true},
    {"910-0067", "福井県福井市新田塚3丁目80-25", "J1ビル2-B", "福井 四郎", "新田塚工業", true},
    {"105-0011", "東京都港区芝公園４丁目２－８", "", "芝 五郎", "", true},
    {"060-0906", "北海道札幌市東区北六条東4丁目", "郵便センター6号館", "札幌 六子", "北海道郵便株式会社", true},
    {"407-0033", "山梨県韮崎市龍岡町下條南割", "韮崎400", "韮崎 七海", "", true},
    {"100-0013", "東京都千代田区霞が関一丁目三番二号 郵便プラザ五〇三室 日本郵便株式会社本社ビル内郵便物受付窓口気付",
     "総務部総務課文書係 お客様サービス相談センター 第二事務室 奥の棚",
     "寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末", "とても長い名前の株式会社ホールディングス東日本支社",
     true},
    {"100-0001", "", "", "住所 なし", "", true},
    {"12-345", "東京都千代田区千代田1-1", "", "郵便番号 誤り", "", false},
    {"330-0841", "埼玉県さいたま市大宮区東町2-204", "", "大宮 八郎", "", true},
    {"530-0001", "大阪府大阪市北区梅田1丁目1-3", "大阪駅前第3ビル29F", "梅田 九子", "梅田商店", true},
    {"812-0011", "福岡県福岡市博多区博多駅前2-1-1", "", "博多 十郎", "", true},
    {"273-0102", "千葉県鎌ケ谷市右京塚", "東3丁目-20-5 郵便・A&bコーポB604号", "鎌ケ谷 一子", "", true},
};
constexpr int ROW_COUNT = static_cast<int>(std::size(ROWS));

// The row's line in the file: the header is line 1 and no field holds a line break.
int LineOfRow(int row)
{
    return row + 2;
}

std::string CsvField(const std::string &field)
{
    if (field.find_first_of(",\"") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string ListText()
{
    std::string text = "郵便番号,住所,住所2,氏名,会社名\r\n";
    for (const AddressRow &row : ROWS) {
        text += CsvField(row.postalCode) + "," + CsvField(row.address) + "," + CsvField(row.address2) + "," +
                CsvField(row.name) + "," + CsvField(row.company) + "\r\n";
    }
    return text;
}

// The line numbers "line N:" messages name.
std::set<int> NamedLines(const std::string &err)
{
    std::set<int> lines;
    const QRegularExpression line(QStringLiteral(R"((?:^|\n)line (\d+):)"));
    for (auto it = line.globalMatch(QString::fromStdString(err)); it.hasNext();) {
        lines.insert(it.next().captured(1).toInt());
    }
    return lines;
}

std::set<int> FailingLines()
{
    std::set<int> lines;
    for (int i = 0; i < ROW_COUNT; ++i) {
        if (!ROWS[i].barcode) {
            lines.insert(LineOfRow(i));
        }
    }
    return lines;
}

// The data our encoder puts in the symbol for a row's data: a letter that arrives when one data position is left
// is written as CC4, so the symbol reads without it, and Zint, which refuses such a letter, is given the data
// without it too.
struct SymbolData
{
    std::string text;
    std::optional<Difference> relied;
};

SymbolData InSymbol(const std::string &data)
{
    SymbolData symbol;
    int positions = 0;
    for (const char c : data) {
        const int needs = c >= 'A' && c <= 'Z' ? 2 : 1;
        if (positions + needs > DATA_CHARACTERS) {
            symbol.relied = Difference::ZintCustomerLetterAtLastPosition;
            break;
        }
        symbol.text += c;
        positions += needs;
    }
    return symbol;
}

// ---- Sheets ----

struct SheetCase
{
    const char *name;
    std::vector<std::string> options;
    double paperWidth;
    double paperHeight;
    double labelWidth;
    double labelHeight;
    int columns;
    int rows;
    // The first label's top left corner; the grid centred on the paper when not given.
    std::optional<double> originX;
    std::optional<double> originY;
    double pitchX;
    double pitchY;
    int skip;
    double point;
};

const SheetCase SHEETS[] = {
    {"A4Defaults", {}, 210, 297, 86.4, 42.3, 2, 6, std::nullopt, std::nullopt, 86.4, 42.3, 0, 10},
    {"B5GapsSkipAndEightPoint",
     {"--paper", "B5", "--label", "80x40", "--grid", "2x5", "--origin", "10,15", "--pitch", "84,46", "--skip", "3",
      "--point", "8"},
     182,
     257,
     80,
     40,
     2,
     5,
     10.0,
     15.0,
     84,
     46,
     3,
     8},
    {"LetterCentredMinchoElevenAndAHalfPoint",
     {"--paper", "Letter", "--label", "104x60", "--grid", "2x4", "--pitch", "105,66", "--skip", "1", "--point", "11.5",
      "--face", "mincho"},
     215.9,
     279.4,
     104,
     60,
     2,
     4,
     std::nullopt,
     std::nullopt,
     105,
     66,
     1,
     11.5},
};

// Test names and failures name the sheet.
void PrintTo(const SheetCase &sheet, std::ostream *out)
{
    *out << sheet.name;
}

// A label's place in millimetres from the paper's top left corner.
struct Box
{
    double left;
    double top;
    double right;
    double bottom;
};

int LabelsPerPage(const SheetCase &sheet)
{
    return sheet.columns * sheet.rows;
}

int PageCount(const SheetCase &sheet)
{
    return (ROW_COUNT + sheet.skip + LabelsPerPage(sheet) - 1) / LabelsPerPage(sheet);
}

// Label place (0 the first of a page) of a sheet: across the first row, then down.
Box PlaceOnPage(const SheetCase &sheet, int place)
{
    const double originX =
        sheet.originX ? *sheet.originX : (sheet.paperWidth - (sheet.columns - 1) * sheet.pitchX - sheet.labelWidth) / 2;
    const double originY =
        sheet.originY ? *sheet.originY : (sheet.paperHeight - (sheet.rows - 1) * sheet.pitchY - sheet.labelHeight) / 2;
    const double left = originX + (place % sheet.columns) * sheet.pitchX;
    const double top = originY + (place / sheet.columns) * sheet.pitchY;
    return {left, top, left + sheet.labelWidth, top + sheet.labelHeight};
}

// The outline is 0.1 mm wide on the edge; its half width, and a pixel of the rasteriser's smoothing, lie outside.
constexpr double OUTLINE_REACH = 0.1;
// Inside a label, ink this far from the edge is the label's content, not its outline.
constexpr double INSET = 0.25;
// The edges found must lie this close to where the options put them.
constexpr double EDGE_TOLERANCE = 0.2;
constexpr double QUIET_ZONE = 2.0;
// Label sheets are cut and fed to within about a millimetre: content nearer the edge than that may be cut off or
// land on the neighbour, where the labels touch and no ink outside them would show it.
constexpr double MARGIN = 1.0;

// Pixels covering a box grown by grow millimetres (shrunk when negative), clipped to the picture.
QRect PixelsOf(const Box &box, double grow, const QImage &picture)
{
    const int left = static_cast<int>(std::floor(Pixels(box.left - grow)));
    const int top = static_cast<int>(std::floor(Pixels(box.top - grow)));
    const int right = static_cast<int>(std::ceil(Pixels(box.right + grow)));
    const int bottom = static_cast<int>(std::ceil(Pixels(box.bottom + grow)));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & picture.rect();
}

// Pixels wholly inside a box shrunk by inset millimetres.
QRect PixelsWithin(const Box &box, double inset, const QImage &picture)
{
    const int left = static_cast<int>(std::ceil(Pixels(box.left + inset)));
    const int top = static_cast<int>(std::ceil(Pixels(box.top + inset)));
    const int right = static_cast<int>(std::floor(Pixels(box.right - inset)));
    const int bottom = static_cast<int>(std::floor(Pixels(box.bottom - inset)));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & picture.rect();
}

bool Ink(const QImage &grey, int x, int y)
{
    return Grey(grey, x, y) < 255;
}

// The ink within a rectangle: how many pixels and the smallest rectangle that holds them.
struct InkFound
{
    long long pixels = 0;
    QRect bounds;
};

InkFound InkIn(const QImage &grey, const QRect &area, const QRect &except = QRect())
{
    InkFound found;
    int left = std::numeric_limits<int>::max();
    int right = -1;
    int top = std::numeric_limits<int>::max();
    int bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Ink(grey, x, y) && !except.contains(x, y)) {
                ++found.pixels;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (found.pixels > 0) {
        found.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return found;
}

std::string MmText(const QRect &pixels)
{
    char text[96];
    std::snprintf(text, sizeof text, "x %.2f to %.2f mm, y %.2f to %.2f mm", Millimetres(pixels.left()),
                  Millimetres(pixels.right() + 1), Millimetres(pixels.top()), Millimetres(pixels.bottom() + 1));
    return text;
}

// Where an edge's line lies, in millimetres: the darkness-weighted centre of the pixel lines (columns for a vertical
// edge) within 0.5 mm of the expected position that are inked along at least nine tenths of the edge's middle
// eight tenths, away from the corners and the neighbouring labels' lines; nothing when no line is.
struct EdgeLine
{
    double position;
    int darkest;
};

std::optional<EdgeLine> FindEdge(const QImage &grey, bool vertical, double expectedMm, double fromMm, double toMm)
{
    const double span = toMm - fromMm;
    const int from = static_cast<int>(Pixels(fromMm + span / 10));
    const int to = static_cast<int>(Pixels(toMm - span / 10));
    const int centre = static_cast<int>(Pixels(expectedMm));
    const int reach = Dots(0.5);
    const int limit = vertical ? grey.width() : grey.height();
    double weighted = 0;
    double weights = 0;
    int darkest = 255;
    for (int line = std::max(0, centre - reach); line <= std::min(limit - 1, centre + reach); ++line) {
        int inked = 0;
        long long darkness = 0;
        int lightest = 0;
        for (int along = from; along < to; ++along) {
            const int value = vertical ? Grey(grey, line, along) : Grey(grey, along, line);
            inked += value < 255;
            darkness += 255 - value;
            lightest = std::max(lightest, value);
        }
        if (10 * inked >= 9 * (to - from)) {
            const double mean = static_cast<double>(darkness) / (to - from);
            weighted += (line + 0.5) * mean;
            weights += mean;
            darkest = std::min(darkest, 255 - static_cast<int>(mean));
        }
    }
    if (weights == 0) {
        return std::nullopt;
    }
    return EdgeLine{Millimetres(weighted / weights), darkest};
}

class LabelSheets : public ::testing::TestWithParam<SheetCase>
{
protected:
    // The list as Shift_JIS, as spreadsheets in Japan save CSV, and the data --addresses gives for each row.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir();
        list_ = dir_->filePath(QStringLiteral("住所録.csv")).toStdString();
        const Program iconv = RunProgram(
            QStringLiteral("iconv"),
            {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP932")}, ListText());
        ASSERT_EQ(iconv.status, 0) << iconv.err;
        QFile file(QString::fromStdString(list_));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(iconv.out.data(), static_cast<qint64>(iconv.out.size()));
        file.close();

        const support::ToolRun run = support::RunTool({"--addresses", list_});
        data_ = new std::vector<std::string>();
        std::size_t start = 0;
        for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
            data_->push_back(run.out.substr(start, end - start));
        }
        addressesErr_ = new std::string(run.err);
    }

    static void TearDownTestSuite()
    {
        delete dir_;
        delete data_;
        delete addressesErr_;
    }

    void SetUp() override
    {
        ASSERT_EQ(data_->size(), static_cast<std::size_t>(ROW_COUNT)) << *addressesErr_;
        for (int i = 0; i < ROW_COUNT; ++i) {
            ASSERT_EQ((*data_)[i].empty(), !ROWS[i].barcode) << "line " << LineOfRow(i) << ": " << *addressesErr_;
        }
    }

    // The sheet's PDF with every label outlined; its path.
    QString MakeSheet(support::ToolRun &run)
    {
        const QString pdf = work_.filePath(QStringLiteral("labels.pdf"));
        std::vector<std::string> args = {"--addresses", list_, "--labels", "--outline", "-o", pdf.toStdString()};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        run = support::RunTool(args);
        return pdf;
    }

    QImage Page(const QString &pdf, int page)
    {
        return PrintPage(pdf, page, work_.filePath(QStringLiteral("page")), DPI);
    }

    static QTemporaryDir *dir_;
    static std::string list_;
    static std::vector<std::string> *data_;
    static std::string *addressesErr_;
    QTemporaryDir work_;
};

QTemporaryDir *LabelSheets::dir_ = nullptr;
std::string LabelSheets::list_;
std::vector<std::string> *LabelSheets::data_ = nullptr;
std::string *LabelSheets::addressesErr_ = nullptr;

// The document: rows that cannot make a barcode are named by their lines and make the status 1, the file passes
// qpdf's check and has the pages the rows and skipped labels fill, each of the paper's size.
TEST_P(LabelSheets, PagesAndFailedRows)
{
    const SheetCase &sheet = GetParam();
    support::ToolRun run;
    const QString pdf = MakeSheet(run);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(NamedLines(run.err), FailingLines()) << run.err;

    const Program check = RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    const Program info = RunProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("-1"), pdf});
    ASSERT_EQ(info.status, 0) << info.err;
    const QString text = QString::fromStdString(info.out);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(text);
    ASSERT_TRUE(pages.hasMatch()) << info.out;
    EXPECT_EQ(pages.captured(1).toInt(), PageCount(sheet));
    int sized = 0;
    const QRegularExpression size(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    for (auto it = size.globalMatch(text); it.hasNext(); ++sized) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_NEAR(m.captured(1).toDouble() * MM_PER_INCH / 72, sheet.paperWidth, 0.2) << m.captured(0).toStdString();
        EXPECT_NEAR(m.captured(2).toDouble() * MM_PER_INCH / 72, sheet.paperHeight, 0.2) << m.captured(0).toStdString();
    }
    EXPECT_EQ(sized, PageCount(sheet));
}

// Every label's outline where the options put it, within 0.2 mm on each edge; no ink anywhere outside the labels;
// skipped labels and those after the last row empty inside their outline, the others holding text.
TEST_P(LabelSheets, LabelsLieWhereTheSheetPutsThem)
{
    const SheetCase &sheet = GetParam();
    support::ToolRun run;
    const QString pdf = MakeSheet(run);
    ASSERT_TRUE(QFile::exists(pdf)) << run.err;
    double worstEdge = 0;
    double nearestInk = 1e9;
    for (int page = 1; page <= PageCount(sheet); ++page) {
        const QImage grey = Page(pdf, page);
        ASSERT_FALSE(grey.isNull());
        EXPECT_NEAR(grey.width(), Pixels(sheet.paperWidth), 1.0);
        EXPECT_NEAR(grey.height(), Pixels(sheet.paperHeight), 1.0);

        std::vector<QRect> allowed;
        for (int place = 0; place < LabelsPerPage(sheet); ++place) {
            const int position = (page - 1) * LabelsPerPage(sheet) + place;
            const int row = position - sheet.skip;
            const bool filled = row >= 0 && row < ROW_COUNT;
            const Box box = PlaceOnPage(sheet, place);
            allowed.push_back(PixelsOf(box, OUTLINE_REACH, grey));
            SCOPED_TRACE("page " + std::to_string(page) + ", label " + std::to_string(place + 1) +
                         (filled ? ", line " + std::to_string(LineOfRow(row)) : std::string(", empty")));

            // Labels after the last row need no outline; where one is drawn it must be in place.
            const bool needsOutline = row < ROW_COUNT;
            const struct
            {
                const char *name;
                bool vertical;
                double expected;
                double from;
                double to;
            } edges[] = {
                {"left", true, box.left, box.top, box.bottom},
                {"right", true, box.right, box.top, box.bottom},
                {"top", false, box.top, box.left, box.right},
                {"bottom", false, box.bottom, box.left, box.right},
            };
            for (const auto &edge : edges) {
                const std::optional<EdgeLine> line = FindEdge(grey, edge.vertical, edge.expected, edge.from, edge.to);
                if (!line) {
                    EXPECT_FALSE(needsOutline)
                        << edge.name << " edge: no line within 0.5 mm of " << edge.expected << " mm";
                    continue;
                }
                EXPECT_NEAR(line->position, edge.expected, EDGE_TOLERANCE) << edge.name << " edge";
                EXPECT_GT(line->darkest, 0) << edge.name << " edge: drawn black, not grey";
                worstEdge = std::max(worstEdge, std::abs(line->position - edge.expected));
            }

            const InkFound inside = InkIn(grey, PixelsWithin(box, INSET, grey));
            if (!filled) {
                EXPECT_EQ(inside.pixels, 0) << "ink in an empty label at " << MmText(inside.bounds);
                continue;
            }
            EXPECT_GT(inside.pixels, 0) << "nothing printed";
            if (inside.pixels > 0) {
                const double margin = std::min(
                    {Millimetres(inside.bounds.left()) - box.left, box.right - Millimetres(inside.bounds.right() + 1),
                     Millimetres(inside.bounds.top()) - box.top, box.bottom - Millimetres(inside.bounds.bottom() + 1)});
                EXPECT_GE(margin, MARGIN)
                    << "content reaches to " << margin << " mm of the edge, at " << MmText(inside.bounds);
                nearestInk = std::min(nearestInk, margin);
            }
        }

        long long outside = 0;
        QRect outsideBounds;
        for (int y = 0; y < grey.height(); ++y) {
            for (int x = 0; x < grey.width(); ++x) {
                if (Ink(grey, x, y) && std::none_of(allowed.begin(), allowed.end(),
                                                    [&](const QRect &rect) { return rect.contains(x, y); })) {
                    ++outside;
                    outsideBounds |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_EQ(outside, 0) << "page " << page << ": ink outside every label, " << MmText(outsideBounds);
    }
    std::printf("%s: outlines at most %.3f mm from their places, content at least %.2f mm inside the edges\n",
                sheet.name, worstEdge, nearestInk);
}

// Each label with a barcode: the bars read as the data --addresses gives for its row and are Zint's bars for that
// data, whole dots of the point size's bar width at its pitch and heights, with 2 mm of white around them inside the
// label and nothing below them; a label whose row failed holds text and no bars.
TEST_P(LabelSheets, BarcodesReadAsTheirRows)
{
    const SheetCase &sheet = GetParam();
    support::ToolRun run;
    const QString pdf = MakeSheet(run);
    ASSERT_TRUE(QFile::exists(pdf)) << run.err;
    peer::Tally tally(std::string("label sheet ") + sheet.name, "read");
    const double bar = 0.06 * sheet.point;
    const int barDots = Dots(bar);
    double nearestText = 1e9;
    double farthestText = 0;
    for (int page = 1; page <= PageCount(sheet); ++page) {
        const QImage grey = Page(pdf, page);
        ASSERT_FALSE(grey.isNull());
        for (int place = 0; place < LabelsPerPage(sheet); ++place) {
            const int row = (page - 1) * LabelsPerPage(sheet) + place - sheet.skip;
            if (row < 0 || row >= ROW_COUNT) {
                continue;
            }
            const std::string &data = (*data_)[static_cast<std::size_t>(row)];
            SCOPED_TRACE("page " + std::to_string(page) + ", label " + std::to_string(place + 1) + ", line " +
                         std::to_string(LineOfRow(row)) + ", data \"" + data + "\"");
            const Box box = PlaceOnPage(sheet, place);
            const QRect interior = PixelsWithin(box, INSET, grey);
            const Reading reading = ReadFourState(grey, interior);
            if (data.empty()) {
                EXPECT_TRUE(reading.bars.empty()) << reading.bars.size() << " bars at " << MmText(reading.Bounds());
                EXPECT_GT(InkIn(grey, interior).pixels, 0);
                continue;
            }
            ASSERT_FALSE(reading.bars.empty()) << "no barcode found";

            const SymbolData symbol = InSymbol(data);
            const peer::ZintSymbol zint = peer::ZintEncode(BARCODE_JAPANPOST, symbol.text);
            const std::string zintKinds = zint.Made() ? ZintKinds(zint) : "Zint refused: " + zint.message;
            if (reading.decoded.text == symbol.text && reading.kinds == zintKinds) {
                tally.Agreed();
                if (symbol.relied) {
                    tally.Relied(*symbol.relied);
                }
            } else if (tally.Disagreed()) {
                ADD_FAILURE() << "read \"" << reading.decoded.text << "\" " << reading.decoded.fault << "\n  bars "
                              << reading.kinds << "\n  Zint " << zintKinds;
            }

            const QRect bounds = reading.Bounds();
            const int y = reading.row;
            for (std::size_t i = 0; i < reading.bars.size(); ++i) {
                const Bar &b = reading.bars[i];
                EXPECT_EQ(b.right - b.left, barDots) << "bar " << i + 1 << " is " << Millimetres(b.right - b.left)
                                                     << " mm wide, not the whole dots of " << bar << " mm";
                // Whole dots from the paper's corner print as whole pixels at the same resolution: no grey at the
                // bar's sides.
                EXPECT_TRUE(Grey(grey, b.left, y) < 32 && Grey(grey, b.right - 1, y) < 32 &&
                            Grey(grey, b.left - 1, y) > 223 && Grey(grey, b.right, y) > 223)
                    << "bar " << i + 1 << " not on whole dots at x " << Millimetres(b.left) << " mm";
                if (i > 0) {
                    EXPECT_NEAR(Millimetres(b.left - reading.bars[i - 1].left), 2 * bar, 0.1)
                        << "pitch before bar " << i + 1;
                }
                const char kind = i < reading.kinds.size() ? reading.kinds[i] : '?';
                const double height = kind == LONG ? 6 * bar : kind == TIMING ? 2 * bar : 4 * bar;
                EXPECT_NEAR(Millimetres(b.bottom - b.top), height, 0.1) << "bar " << i + 1 << " of kind " << kind;
            }

            // The quiet zone inside the label and white; the label's outline lies outside the interior looked at.
            const double left = Millimetres(bounds.left());
            const double right = Millimetres(bounds.right() + 1);
            const double top = Millimetres(bounds.top());
            const double bottom = Millimetres(bounds.bottom() + 1);
            EXPECT_GE(left - QUIET_ZONE, box.left) << "left quiet zone leaves the label";
            EXPECT_LE(right + QUIET_ZONE, box.right) << "right quiet zone leaves the label";
            EXPECT_GE(top - QUIET_ZONE, box.top) << "top quiet zone leaves the label";
            EXPECT_LE(bottom + QUIET_ZONE, box.bottom) << "bottom quiet zone leaves the label";
            const int quiet = static_cast<int>(std::floor(Pixels(QUIET_ZONE)));
            const QRect zone = bounds.adjusted(-quiet, -quiet, quiet, quiet) & interior;
            const InkFound inZone = InkIn(grey, zone, bounds);
            EXPECT_EQ(inZone.pixels, 0) << "ink in the quiet zone at " << MmText(inZone.bounds);

            // Text above the barcode, nothing below it.
            const InkFound above =
                InkIn(grey, QRect(QPoint(interior.left(), interior.top()), QPoint(interior.right(), zone.top() - 1)));
            EXPECT_GT(above.pixels, 0) << "no text above the barcode";
            const InkFound below =
                InkIn(grey, QRect(QPoint(interior.left(), zone.bottom() + 1), interior.bottomRight()));
            EXPECT_EQ(below.pixels, 0) << "ink below the barcode at " << MmText(below.bounds);
            if (above.pixels > 0) {
                const double gap = top - Millimetres(above.bounds.bottom() + 1);
                nearestText = std::min(nearestText, gap);
                farthestText = std::max(farthestText, gap);
            }
        }
    }
    tally.Print();
    std::printf("%s: the text's last line %.2f to %.2f mm above the bars\n", sheet.name, nearestText, farthestText);
    EXPECT_EQ(tally.DisagreedCount(), 0);
}

std::string SheetName(const ::testing::TestParamInfo<SheetCase> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sheets, LabelSheets, ::testing::ValuesIn(SHEETS), SheetName);

} // namespace
