// Address labels: each label's text laid out in the Japanese face and fitted above its customer barcode, and the
// sheets written as one PDF whose pages draw each character from one shared outline.
#include "print/JapaneseFace.h"
#include "print/VectorText.h"
#include "print/print.h"

#include "barcode/barcode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace barcode::print {
namespace {

constexpr double POINTS_PER_MM = 72.0 / MM_PER_INCH;
// The room kept free inside a label's edges, in millimetres: label stock is cut, and paper fed, to within about a
// millimetre. Under the barcode the quiet zone is free already.
constexpr double PADDING_SIDE = 3.0;
constexpr double PADDING_TOP = 3.0;
constexpr double PADDING_BOTTOM = 1.0;
// The lines' ems at full size, in millimetres: the name largest, the postal code and the company smaller than the
// address. The company and the name stand indented under the address.
constexpr double POSTAL_EM = 3.5;
constexpr double ADDRESS_EM = 4.0;
constexpr double COMPANY_EM = 3.5;
constexpr double NAME_EM = 5.0;
constexpr double NAME_INDENT = 4.0;
// Between two lines, in ems of the lower one.
constexpr double LINE_GAP = 0.25;
// A line too long for the label shrinks to this part of its size before it wraps; the whole text then shrinks in
// these steps until it fits above the barcode, or would be smaller than MIN_LABEL_TEXT_POINT.
constexpr double LEAST_SQUEEZE = 0.8;
constexpr double SHRINK_STEP = 0.95;
// A label must leave at least this much height for text above the barcode.
constexpr double LEAST_TEXT_HEIGHT = 5.0;
// The edges drawn with --outline: thin, and grey, so that they are not mistaken for print.
constexpr double OUTLINE_WIDTH = 0.1;
constexpr const char *OUTLINE_GREY = "0.6";
constexpr std::u32string_view POSTAL_MARK = U"〒";
constexpr std::u32string_view HONORIFIC = U" 様";
// A company written without a person's name is addressed as a company.
constexpr std::u32string_view COMPANY_HONORIFIC = U" 御中";
// PDF readers take pages of up to 200 inches a side.
constexpr double MAX_PAPER_MM = 200 * MM_PER_INCH;
// A page of labels is some tens of thousands of bytes of operators, each label's much like the one before: zlib's
// full window of 32 KiB reaches back over the labels before it, and the second level finds the longer matches that
// the fastest one stops short of. Both take less time than the drawings' settings do on a page, and make it smaller.
constexpr DeflateSettings PAGE_DEFLATE = {2, 15, 8};
// Any customer barcode: every one has the same 67 bars, and so the same size.
constexpr std::string_view SAMPLE_CUSTOMER_DATA = "0000000";

std::string Millimetres(double value)
{
    return Number(value) + " mm";
}

// Raises what the refusal says when holds is false. The words are made only then: every label checks its sheet.
template <typename Refusal> void Require(bool holds, Refusal &&refusal)
{
    if (!holds) {
        throw std::invalid_argument("label sheet: " + std::string(refusal()));
    }
}

int PerPage(const LabelSheet &sheet)
{
    return sheet.columns * sheet.rows;
}

double PitchX(const LabelSheet &sheet)
{
    return sheet.pitchX.value_or(sheet.labelWidth);
}

double PitchY(const LabelSheet &sheet)
{
    return sheet.pitchY.value_or(sheet.labelHeight);
}

// From the first label's near edge to the last one's far edge, along one side of the paper.
double GridSpan(int count, double pitch, double size)
{
    return (count - 1) * pitch + size;
}

double OriginX(const LabelSheet &sheet)
{
    return sheet.originX.value_or((sheet.paperWidth - GridSpan(sheet.columns, PitchX(sheet), sheet.labelWidth)) / 2);
}

double OriginY(const LabelSheet &sheet)
{
    return sheet.originY.value_or((sheet.paperHeight - GridSpan(sheet.rows, PitchY(sheet), sheet.labelHeight)) / 2);
}

// The grid along one side: labels that overlap or leave the paper are refused with the numbers that say why.
void RequireSide(const char *side, int count, double pitch, double size, double origin, double paper)
{
    constexpr double SLACK = 1e-9;
    Require(count >= 1 && size > 0, [&] { return std::string("no label ") + side; });
    Require(count <= MAX_LABELS_A_SIDE, [&] {
        return std::to_string(count) + " labels " + side + " are more than " + std::to_string(MAX_LABELS_A_SIDE);
    });
    Require(count == 1 || pitch >= size - SLACK, [&] {
        return "labels " + Millimetres(size) + " " + side + " at a pitch of " + Millimetres(pitch) + " overlap";
    });
    const double span = GridSpan(count, pitch, size);
    Require(origin >= -SLACK && origin + span <= paper + SLACK, [&] {
        return std::to_string(count) + " labels " + side + " take " + Millimetres(span) + "; from " +
               Millimetres(origin) + " they reach " + Millimetres(origin + span) + ", and the paper is " +
               Millimetres(paper);
    });
}

void RequireSheet(const LabelSheet &sheet)
{
    Require(sheet.paperWidth > 0 && sheet.paperHeight > 0, [] { return "the paper has no size"; });
    Require(sheet.paperWidth <= MAX_PAPER_MM && sheet.paperHeight <= MAX_PAPER_MM,
            [] { return "a PDF page is at most 200 inches (5080 mm) either way"; });
    RequireSide("across", sheet.columns, PitchX(sheet), sheet.labelWidth, OriginX(sheet), sheet.paperWidth);
    RequireSide("down", sheet.rows, PitchY(sheet), sheet.labelHeight, OriginY(sheet), sheet.paperHeight);
}

Options BarcodeOptions(const LabelOptions &options)
{
    Require(options.point >= MIN_CUSTOMER_POINT && options.point <= MAX_CUSTOMER_POINT,
            [&] { return "a customer barcode of " + Number(options.point) + " point is outside 8 to 11.5"; });
    Require(options.dpi >= MIN_DPI && options.dpi <= MAX_DPI, [&] {
        return "a resolution of " + std::to_string(options.dpi) + " dpi is outside " + std::to_string(MIN_DPI) +
               " to " + std::to_string(MAX_DPI);
    });
    Options barcode;
    barcode.dpi = options.dpi;
    barcode.moduleDots = DotsFor(CustomerBarMillimetres(options.point), options.dpi);
    return barcode;
}

// A customer barcode as the labels draw it; every one has the same size. Every label asks for it, so the thread
// keeps the one it laid out last, for its options.
const Symbol &SampleBarcode(const LabelOptions &options)
{
    struct Sample
    {
        int dpi = 0;
        int moduleDots = 0;
        Symbol symbol;
    };
    thread_local Sample sample;
    const Options barcode = BarcodeOptions(options);
    if (sample.dpi != barcode.dpi || sample.moduleDots != barcode.moduleDots) {
        sample.symbol = LayOut(Symbology::Customer, EncodeCustomer(SAMPLE_CUSTOMER_DATA), {}, barcode);
        sample.dpi = barcode.dpi;
        sample.moduleDots = barcode.moduleDots;
    }
    return sample.symbol;
}

// The label must hold the barcode with its quiet zones, and a line of text above them.
void RequireRoom(const LabelSheet &sheet, const Symbol &sample, const LabelOptions &options)
{
    const double width = sample.WidthMillimetres();
    const double height = sample.HeightMillimetres();
    Require(width <= sheet.labelWidth && PADDING_TOP + LEAST_TEXT_HEIGHT + height + PADDING_BOTTOM <= sheet.labelHeight,
            [&] {
                return "the customer barcode at " + Number(options.point) + " point takes " + Number(width) + " x " +
                       Number(height) + " mm with its quiet zones, and needs " +
                       Number(PADDING_TOP + LEAST_TEXT_HEIGHT + height + PADDING_BOTTOM) +
                       " mm of height with a line of text; the labels are " + Number(sheet.labelWidth) + " x " +
                       Number(sheet.labelHeight) + " mm";
            });
}

// The checks of CheckLabels; the sample barcode they lay out, whose height every label keeps free.
const Symbol &CheckedSample(const LabelSheet &sheet, const LabelOptions &options)
{
    RequireSheet(sheet);
    Require(options.skip >= 0 && options.skip < PerPage(sheet), [&] {
        return "skipping " + std::to_string(options.skip) + " labels of a sheet of " + std::to_string(PerPage(sheet));
    });
    const Symbol &sample = SampleBarcode(options);
    RequireRoom(sheet, sample, options);
    return sample;
}

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

std::u32string Trimmed(std::u32string text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::u32string(first, last) : std::u32string();
}

// Half-width and full-width digits, letters, hyphens and points: a break between two of them would split a number
// or a word, such as a room number or a building's name.
bool IsWordCharacter(char32_t c)
{
    const auto within = [c](char32_t from, char32_t to) { return c >= from && c <= to; };
    return within(U'0', U'9') || within(U'A', U'Z') || within(U'a', U'z') || c == U'-' || c == U'.' ||
           within(U'０', U'９') || within(U'Ａ', U'Ｚ') || within(U'ａ', U'ｚ') || c == U'－';
}

// A name or company that a list already writes with its honorific keeps it, and gets no second one.
bool HasHonorific(std::u32string_view text)
{
    constexpr std::array<std::u32string_view, 5> HONORIFICS = {U"様", U"殿", U"御中", U"先生", U"各位"};
    return std::any_of(HONORIFICS.begin(), HONORIFICS.end(), [text](std::u32string_view honorific) {
        return text.size() >= honorific.size() && text.substr(text.size() - honorific.size()) == honorific;
    });
}

// One field of the label, as it is to be printed before fitting.
struct Block
{
    std::u32string text;
    double em;
    double indent;
};

std::vector<Block> BlocksOf(const AddressLabel &label)
{
    std::vector<Block> blocks;
    const auto add = [&blocks](const std::u32string &text, std::u32string_view after, double em, double indent) {
        if (!text.empty()) {
            blocks.push_back({text + std::u32string(after), em, indent});
        }
    };
    const std::u32string postalCode = Trimmed(CodePoints(label.postalCode));
    add(postalCode.empty() ? postalCode : std::u32string(POSTAL_MARK) + postalCode, {}, POSTAL_EM, 0);
    for (const std::string &field : label.address) {
        add(Trimmed(CodePoints(field)), {}, ADDRESS_EM, 0);
    }
    const std::u32string name = Trimmed(CodePoints(label.name));
    const std::u32string company = Trimmed(CodePoints(label.company));
    add(company, name.empty() && !HasHonorific(company) ? COMPANY_HONORIFIC : std::u32string_view(), COMPANY_EM,
        NAME_INDENT);
    add(name, HasHonorific(name) ? std::u32string_view() : HONORIFIC, NAME_EM, NAME_INDENT);
    return blocks;
}

// A line before it is placed.
struct Line
{
    std::u32string text;
    double em;
    double indent;
};

// Characters a Japanese line never starts with: the long vowel mark, small kana, closing brackets and punctuation.
bool NeverStartsLine(char32_t c)
{
    constexpr std::u32string_view CLOSING = U"ー、。，．・）」』〕】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return CLOSING.find(c) != std::u32string_view::npos;
}

// Whether a line may break between text[at - 1] and text[at]: not inside a word, nor before a character a line
// never starts with.
bool BreaksBefore(const std::u32string &text, std::size_t at)
{
    return !(IsWordCharacter(text[at - 1]) && IsWordCharacter(text[at])) && !NeverStartsLine(text[at]);
}

// The block as lines no wider than width at em. Each line is as long as fits, squeezed to LEAST_SQUEEZE of em if
// need be; a line that cannot hold the rest ends at its last blank, such as the one between the street number and
// the building, or else between the last two characters it may break between, unsqueezed. False when a single
// character is wider than width.
bool Wrap(const Block &block, double em, double width, JapaneseFace &face, std::vector<Line> &lines)
{
    const std::u32string &text = block.text;
    // The advance from the block's start to each character, in millimetres at em.
    std::vector<double> at(text.size() + 1, 0.0);
    const double unitsToMm = em / face.UnitsPerEm();
    for (std::size_t i = 0; i < text.size(); ++i) {
        at[i + 1] = at[i] + static_cast<double>(face.CharacterOf(text[i]).advance) * unitsToMm;
    }
    const auto widthOf = [&at](std::size_t from, std::size_t to) { return at[to] - at[from]; };
    const auto emit = [&](std::size_t from, std::size_t to) {
        const double natural = widthOf(from, to);
        lines.push_back({text.substr(from, to - from), natural > width ? em * width / natural : em, block.indent});
    };
    std::size_t start = 0;
    while (true) {
        while (start < text.size() && IsBlank(text[start])) {
            ++start;
        }
        if (start == text.size()) {
            return true;
        }
        std::size_t squeezed = start;
        while (squeezed < text.size() && widthOf(start, squeezed + 1) * LEAST_SQUEEZE <= width) {
            ++squeezed;
        }
        if (squeezed == text.size()) {
            emit(start, squeezed);
            return true;
        }
        std::size_t end = squeezed;
        while (end > start && !IsBlank(text[end])) {
            --end;
        }
        if (end == start) {
            std::size_t full = start;
            while (widthOf(start, full + 1) <= width) {
                ++full;
            }
            if (full == start) {
                return false;
            }
            end = full;
            while (end > start + 1 && !BreaksBefore(text, end)) {
                --end;
            }
            end = end == start + 1 && !BreaksBefore(text, end) ? full : end;
        }
        while (end > start && IsBlank(text[end - 1])) {
            --end;
        }
        emit(start, end);
        start = end;
    }
}

// The height the lines take, the gap above each but the first included.
double HeightOf(const std::vector<Line> &lines, const JapaneseFace &face)
{
    double height = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        height += lines[i].em * (face.Ascent() + face.Descent() + (i == 0 ? 0 : LINE_GAP));
    }
    return height;
}

// The least em a line is printed at, in millimetres.
double LeastEm()
{
    return MIN_LABEL_TEXT_POINT * MM_PER_INCH / 72.0;
}

// The least scale at which every block is still at LeastEm() or larger, before any line is squeezed.
double LeastScale(const std::vector<Block> &blocks)
{
    const auto least =
        std::min_element(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.em < b.em; });
    return least == blocks.end() ? 1 : LeastEm() / least->em;
}

bool Readable(const std::vector<Line> &lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const Line &line) { return line.em >= LeastEm() - 1e-9; });
}

// Whether the text holds more ink than the lines that fit at the least size, each squeezed as far as it may, could
// carry: then no wrapping can fit it, and a field of millions of characters is refused without being wrapped.
bool TooLongToRead(const std::vector<Block> &blocks, double width, double height, JapaneseFace &face)
{
    const double lineHeight = LeastEm() * (face.Ascent() + face.Descent() + LINE_GAP);
    const double lines = std::floor((height + LeastEm() * LINE_GAP) / lineHeight);
    double ems = 0;
    for (const Block &block : blocks) {
        for (const char32_t c : block.text) {
            ems += IsBlank(c) ? 0.0 : static_cast<double>(face.CharacterOf(c).advance) / face.UnitsPerEm();
        }
    }
    return ems * LeastEm() * LEAST_SQUEEZE > lines * width;
}

// The blocks at the largest scale, full size or less, at which every line fits the width and all lines the height,
// each line at the least size or larger.
std::vector<Line> Fitted(const std::vector<Block> &blocks, double width, double height, JapaneseFace &face,
                         double &scale)
{
    // Text this small is not read: the label is left without it, and its scale of 0 says so.
    scale = 0;
    if (TooLongToRead(blocks, width, height, face)) {
        return {};
    }
    std::vector<Line> lines;
    const double least = LeastScale(blocks) - 1e-9;
    for (double tried = 1; tried >= least; tried *= SHRINK_STEP) {
        lines.clear();
        bool fits = true;
        for (const Block &block : blocks) {
            fits = fits && Wrap(block, block.em * tried, width - block.indent, face, lines);
        }
        if (fits && HeightOf(lines, face) <= height && Readable(lines)) {
            scale = tried;
            return lines;
        }
    }
    return {};
}

// Each character of the blocks the face has no glyph for, once.
std::u32string Missing(const std::vector<Block> &blocks, JapaneseFace &face)
{
    std::u32string missing;
    for (const Block &block : blocks) {
        for (const char32_t c : block.text) {
            if (face.CharacterOf(c).glyph == 0 && missing.find(c) == std::u32string::npos) {
                missing += c;
            }
        }
    }
    return missing;
}

// The customer barcode's top left corner in whole dots from the paper's: its bars start under the text's left edge
// where the label is wide enough, and it is centred where it is not.
std::pair<int, int> BarcodeCorner(const Box &label, double top, const Symbol &barcode)
{
    const double quietZone = MillimetresOf(barcode.bars.front().left, barcode.dpi);
    double left = label.left + PADDING_SIDE - quietZone;
    if (left < label.left || left + barcode.WidthMillimetres() > label.right) {
        left = label.left + (label.right - label.left - barcode.WidthMillimetres()) / 2;
    }
    const double dotsPerMm = barcode.dpi / MM_PER_INCH;
    // The top is rounded down the page, so that the quiet zone never reaches into the text above it.
    return {static_cast<int>(std::lround(left * dotsPerMm)), static_cast<int>(std::ceil(top * dotsPerMm - 1e-9))};
}

// A number to nine digits among a page's operators.
struct Exact
{
    double value;
};

// Numbers as Precise writes them, kept by their bits: the labels of a sheet stand in the same few columns and rows,
// and their lines at the same few sizes, so a page writes the same numbers over and over.
class PreciseTexts
{
public:
    // value's text at `at`, which has room for PRECISE_CHARS; where it ends.
    char *Write(char *at, double value)
    {
        // memcpy rather than bit_cast, which the web build's library lacks.
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof value);
        std::memcpy(&bits, &value, sizeof bits);
        Entry &entry = entries_[Slot(bits)];
        if (!entry.set || entry.bits != bits) {
            entry.end = WritePrecise(entry.text.data(), value);
            entry.bits = bits;
            entry.set = true;
        }
        return std::copy(entry.text.data(), entry.end, at);
    }

private:
    static constexpr std::size_t SLOTS = 256;
    struct Entry
    {
        bool set = false;
        std::uint64_t bits = 0;
        std::array<char, PRECISE_CHARS> text{};
        char *end = nullptr;
    };
    // Fibonacci hashing: the top bits of the product mix every bit of the number's.
    static std::size_t Slot(std::uint64_t bits)
    {
        constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15ULL;
        constexpr int SLOT_BITS = 8;
        static_assert(SLOTS == std::size_t(1) << SLOT_BITS);
        return static_cast<std::size_t>((bits * GOLDEN) >> (64 - SLOT_BITS));
    }

    std::array<Entry, SLOTS> entries_{};
};

// Operators and their numbers gathered in a buffer and appended to a string a buffer at a time: a page of labels is
// thousands of operators of a few numbers each, and the string's append for each piece took longer than making it.
// Flush appends what is left.
class OperatorText
{
public:
    OperatorText(std::string &out, PreciseTexts &numbers) : out_(out), numbers_(numbers) {}
    OperatorText(const OperatorText &) = delete;
    OperatorText &operator=(const OperatorText &) = delete;

    // The parts in turn: text, characters, whole numbers and Exact ones.
    template <typename... Parts> void Add(const Parts &...parts) { (Put(parts), ...); }

    void Flush()
    {
        out_.append(buffer_.data(), end_);
        end_ = buffer_.data();
    }

private:
    template <std::size_t N> void Put(const char (&text)[N]) { Put(std::string_view(text, N - 1)); }
    void Put(std::string_view text)
    {
        if (text.size() > Room()) {
            Flush();
        }
        if (text.size() > Room()) {
            out_ += text;
            return;
        }
        end_ = std::copy(text.begin(), text.end(), end_);
    }
    void Put(char c)
    {
        if (Room() == 0) {
            Flush();
        }
        *end_++ = c;
    }
    void Put(Exact number)
    {
        if (Room() < PRECISE_CHARS) {
            Flush();
        }
        end_ = numbers_.Write(end_, number.value);
    }
    void Put(std::integral auto number)
    {
        constexpr std::size_t INTEGER_CHARS = 24;
        if (Room() < INTEGER_CHARS) {
            Flush();
        }
        end_ = std::to_chars(end_, end_ + INTEGER_CHARS, number).ptr;
    }

    std::size_t Room() const { return static_cast<std::size_t>(buffer_.data() + buffer_.size() - end_); }

    std::string &out_;
    PreciseTexts &numbers_;
    std::array<char, 1024> buffer_;
    char *end_ = buffer_.data();
};

} // namespace

Box PlaceOfLabel(const LabelSheet &sheet, int index)
{
    RequireSheet(sheet);
    Require(index >= 0, [&] { return "label " + std::to_string(index) + " is before the first"; });
    const int onPage = index % PerPage(sheet);
    const double left = OriginX(sheet) + (onPage % sheet.columns) * PitchX(sheet);
    const double top = OriginY(sheet) + (onPage / sheet.columns) * PitchY(sheet);
    return {left, top, left + sheet.labelWidth, top + sheet.labelHeight};
}

void CheckLabels(const LabelSheet &sheet, const LabelOptions &options)
{
    CheckedSample(sheet, options);
}

LabelLayout LayOutLabel(const LabelSheet &sheet, const AddressLabel &label, std::size_t position,
                        const LabelOptions &options)
{
    const Symbol &sample = CheckedSample(sheet, options);
    const Options barcodeOptions = BarcodeOptions(options);
    const Box place = PlaceOfLabel(sheet, static_cast<int>(position % static_cast<std::size_t>(PerPage(sheet))));
    JapaneseFace &face = JapaneseFace::Of(options.face);

    LabelLayout layout{static_cast<int>(position / static_cast<std::size_t>(PerPage(sheet))), place, {}, {}, {}, 1, {}};
    const double textTop = place.top + PADDING_TOP;
    const double textLeft = place.left + PADDING_SIDE;
    const double barcodeHeight = sample.HeightMillimetres();
    const std::vector<Block> blocks = BlocksOf(label);
    layout.missing = Missing(blocks, face);
    const std::vector<Line> lines =
        Fitted(blocks, sheet.labelWidth - 2 * PADDING_SIDE, place.bottom - PADDING_BOTTOM - barcodeHeight - textTop,
               face, layout.textScale);
    double y = textTop;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        y += i == 0 ? 0 : line.em * LINE_GAP;
        const double x = textLeft + line.indent;
        const double bottom = y + line.em * (face.Ascent() + face.Descent());
        layout.lines.push_back({line.text,
                                line.em,
                                x,
                                y + line.em * face.Ascent(),
                                {x, y, x + face.Advance(line.text) * line.em, bottom}});
        y = bottom;
    }
    if (!label.customerElements.empty()) {
        Symbol barcode = LayOut(Symbology::Customer, label.customerElements, {}, barcodeOptions);
        const auto [left, top] = BarcodeCorner(place, y, barcode);
        layout.barcodeBox = {MillimetresOf(left, options.dpi), MillimetresOf(top, options.dpi),
                             MillimetresOf(left + barcode.width, options.dpi),
                             MillimetresOf(top + barcode.height, options.dpi)};
        layout.barcode = std::move(barcode);
    }
    return layout;
}

// The sheets as a PDF written a page at a time: each page's drawing and page object once a label of a later page
// comes, each glyph's form the first time a page draws it, and the page tree and the resources every page names,
// reserved first, at the end.
class LabelsPdfWriter::Document
{
public:
    Document(const LabelSheet &sheet, const LabelOptions &options, Sink sink)
        : sheet_(sheet), options_(options), face_(JapaneseFace::Of(options.face)),
          pageWidth_(sheet.paperWidth * POINTS_PER_MM), pageHeight_(sheet.paperHeight * POINTS_PER_MM),
          objects_(std::move(sink)), glyphObjects_(static_cast<std::size_t>(face_.GlyphCount()), 0)
    {
        catalog_ = objects_.Add("<< /Type /Catalog /Pages 2 0 R >>");
        pages_ = objects_.Reserve();
        resources_ = objects_.Reserve();
    }

    void Add(const LabelLayout &layout)
    {
        while (pageCount_ <= layout.page) {
            EndPage();
            StartPage();
        }
        for (const LabelLine &line : layout.lines) {
            DrawLine(line);
        }
        if (layout.barcode) {
            DrawBarcode(*layout.barcode, layout.barcodeBox);
        }
    }

    void Finish()
    {
        if (pageCount_ == 0) {
            StartPage();
        }
        EndPage();
        std::string kids;
        for (const int page : pageObjects_) {
            Append(kids, page, " 0 R ");
        }
        objects_.Set(pages_,
                     "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageObjects_.size()) + " >>");
        std::string glyphs;
        for (std::size_t glyph = 0; glyph < glyphObjects_.size(); ++glyph) {
            if (glyphObjects_[glyph] != 0) {
                Append(glyphs, "/G", glyph, ' ', glyphObjects_[glyph], " 0 R ");
            }
        }
        objects_.Set(resources_, "<< /XObject << " + glyphs + ">> >>");
        objects_.Finish(catalog_);
    }

private:
    void StartPage()
    {
        ++pageCount_;
        content_.clear();
        if (options_.outline) {
            OperatorText text(content_, numbers_);
            text.Add("q ", std::string_view(OUTLINE_GREY), " G ", Exact{OUTLINE_WIDTH * POINTS_PER_MM}, " w\n");
            for (int i = 0; i < PerPage(sheet_); ++i) {
                const Box box = PlaceOfLabel(sheet_, i);
                text.Add(Exact{box.left * POINTS_PER_MM}, ' ', Exact{pageHeight_ - box.bottom * POINTS_PER_MM}, ' ',
                         Exact{sheet_.labelWidth * POINTS_PER_MM}, ' ', Exact{sheet_.labelHeight * POINTS_PER_MM},
                         " re S\n");
            }
            text.Add("Q\n");
            text.Flush();
        }
        open_ = true;
    }

    void EndPage()
    {
        if (!open_) {
            return;
        }
        const int content = objects_.Add(PdfStream(pageDeflater_.Deflate(content_)));
        std::string page;
        Append(page, "<< /Type /Page /Parent ", pages_, " 0 R /MediaBox [0 0 ", Exact{pageWidth_}, ' ',
               Exact{pageHeight_}, "] /Resources ", resources_, " 0 R /Contents ", content, " 0 R >>");
        pageObjects_.push_back(objects_.Add(page));
        open_ = false;
    }

    // The line's characters from their shared outlines: one transformation from font units to the page for the
    // line, and each character's pen position in font units within it.
    void DrawLine(const LabelLine &line)
    {
        const Exact scale{line.em * POINTS_PER_MM / face_.UnitsPerEm()};
        OperatorText text(content_, numbers_);
        text.Add("q ", scale, " 0 0 ", scale, ' ', Exact{line.x * POINTS_PER_MM}, ' ',
                 Exact{pageHeight_ - line.baseline * POINTS_PER_MM}, " cm\n");
        long pen = 0;
        for (const char32_t c : line.text) {
            const JapaneseFace::Character &character = face_.CharacterOf(c);
            if (!character.outline.empty()) {
                text.Add("q 1 0 0 1 ", pen, " 0 cm /G", character.glyph, " Do Q\n");
                UseGlyph(character);
            }
            pen += character.advance;
        }
        text.Add("Q\n");
        text.Flush();
    }

    void UseGlyph(const JapaneseFace::Character &character)
    {
        int &object = glyphObjects_[character.glyph];
        if (object != 0) {
            return;
        }
        const std::array<long, 4> box = face_.GlyphBox();
        std::string outline;
        AppendPath(outline, character.outline, PAGE_PATH);
        outline += "f\n";
        std::string form;
        Append(form, " /Type /XObject /Subtype /Form /BBox [", box[0], ' ', box[1], ' ', box[2], ' ', box[3], "]");
        object = objects_.Add(PdfObjects::Stream(outline, form));
    }

    // The bars in dots, from the barcode's corner at whole dots from the paper's.
    void DrawBarcode(const Symbol &barcode, const Box &box)
    {
        const double scale = 72.0 / barcode.dpi;
        OperatorText text(content_, numbers_);
        text.Add("q ", Exact{scale}, " 0 0 ", Exact{-scale}, ' ', Exact{box.left * POINTS_PER_MM}, ' ',
                 Exact{pageHeight_ - box.top * POINTS_PER_MM}, " cm\n");
        for (const Rect &bar : barcode.bars) {
            text.Add(bar.left, ' ', bar.top, ' ', bar.right - bar.left, ' ', bar.bottom - bar.top, " re f\n");
        }
        text.Add("Q\n");
        text.Flush();
    }

    // The parts appended to out in turn.
    template <typename... Parts> void Append(std::string &out, const Parts &...parts)
    {
        OperatorText text(out, numbers_);
        text.Add(parts...);
        text.Flush();
    }

    LabelSheet sheet_;
    LabelOptions options_;
    JapaneseFace &face_;
    double pageWidth_;
    double pageHeight_;
    PdfObjectWriter objects_;
    Deflater pageDeflater_{PAGE_DEFLATE};
    int catalog_ = 0;
    int pages_ = 0;
    int resources_ = 0;
    std::vector<int> pageObjects_;
    // Each glyph's form object by the glyph's index in the face, 0 until a page draws it.
    std::vector<int> glyphObjects_;
    int pageCount_ = 0;
    bool open_ = false;
    std::string content_;
    PreciseTexts numbers_;
};

LabelsPdfWriter::LabelsPdfWriter(const LabelSheet &sheet, const LabelOptions &options, Sink sink)
{
    CheckLabels(sheet, options);
    document_ = std::make_unique<Document>(sheet, options, std::move(sink));
}

LabelsPdfWriter::~LabelsPdfWriter() = default;

void LabelsPdfWriter::Add(const LabelLayout &layout)
{
    document_->Add(layout);
}

void LabelsPdfWriter::Finish()
{
    document_->Finish();
}

std::string LabelsPdf(const LabelSheet &sheet, const std::vector<AddressLabel> &labels, const LabelOptions &options)
{
    std::string pdf;
    LabelsPdfWriter writer(sheet, options, [&pdf](std::string_view bytes) { pdf += bytes; });
    for (std::size_t i = 0; i < labels.size(); ++i) {
        writer.Add(LayOutLabel(sheet, labels[i], static_cast<std::size_t>(options.skip) + i, options));
    }
    writer.Finish();
    return pdf;
}

std::string LabelsPdf(const LabelSheet &sheet, const std::vector<LabelLayout> &layouts, const LabelOptions &options)
{
    std::string pdf;
    LabelsPdfWriter writer(sheet, options, [&pdf](std::string_view bytes) { pdf += bytes; });
    for (const LabelLayout &layout : layouts) {
        writer.Add(layout);
    }
    writer.Finish();
    return pdf;
}

} // namespace barcode::print
