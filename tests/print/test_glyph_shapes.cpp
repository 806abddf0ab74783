// The shapes of the labels' characters as a PDF reader prints them at 600 dpi, held against FreeType's own rendering
// of the same glyphs from the same face file at the same size and place. IPA's faces are TrueType, whose quadratic
// curves reach the PDF as cubic ones: two rasterisers of one outline differ only along its edges, while a curve bent
// wrong puts ink more than a dot from where FreeType puts it and makes many more dots differ.

#include "print/print.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace barcode::print;

constexpr int DPI = 600;
// A dot counts as ink at half its darkness and more, in both pictures.
constexpr int INK = 128;
// Dots that differ may lie this far from the other picture's ink, in dots across or down: the two rasterisers place
// an edge within a dot of each other.
constexpr int EDGE = 1;
// The dots that differ at all, in percent of a character's ink, stay under this: two rasterisers of the same outline
// differ along its edges in some 3 %, a curve bent wrong, even in a digit's small bowls, in more than 10 %.
constexpr int MOST_DIFFERING_PERCENT = 10;

// One label on a paper a little larger, so that the page is small.
LabelSheet OneLabel()
{
    LabelSheet sheet;
    sheet.paperWidth = 90.4;
    sheet.paperHeight = 46.3;
    sheet.columns = 1;
    sheet.rows = 1;
    return sheet;
}

// Characters with curves: the kana's loops, 様's hooks and sweeps, the digits' bowls, and 〒 before every postal
// code. The postal code's line has 〒 and the digits at its em, the name's line the kana and 様 at the largest.
const AddressLabel LABEL = {"380-0008", {}, "", "あのゆ", ""};

struct FaceCase
{
    const char *name;
    LabelFace face;
    const char *file;
};

const FaceCase FACES[] = {
    {"IPA Gothic", LabelFace::Gothic, "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"IPA Mincho", LabelFace::Mincho, "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"},
};

// A page's darkness, 0 for paper and 255 for full ink, one byte a dot, rows from the top.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> ink;

    bool Inked(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >= INK;
    }
};

double Dots(double millimetres)
{
    return millimetres * DPI / MM_PER_INCH;
}

// The PGM file pdftoppm writes for a one-page PDF: "P5 width height 255", one byte a dot, 0 black.
Picture ReadPgm(std::FILE *stream)
{
    Picture picture;
    int maximum = 0;
    if (std::fscanf(stream, "P5 %d %d %d", &picture.width, &picture.height, &maximum) != 3 || maximum != 255 ||
        std::fgetc(stream) == EOF || picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    picture.ink.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    if (std::fread(picture.ink.data(), 1, picture.ink.size(), stream) != picture.ink.size()) {
        return {};
    }
    for (unsigned char &dot : picture.ink) {
        dot = static_cast<unsigned char>(255 - dot);
    }
    return picture;
}

// The PDF's first page as pdftoppm prints it in grey at DPI; an empty picture when it could not.
Picture Printed(const std::string &pdf)
{
    std::string name = (std::filesystem::temp_directory_path() / "glyph-shapes-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    std::ofstream(name, std::ios::binary) << pdf;
    const std::string command = "pdftoppm -r " + std::to_string(DPI) + " -gray -singlefile '" + name + "'";
    Picture picture;
    if (std::FILE *stream = ::popen(command.c_str(), "r")) {
        picture = ReadPgm(stream);
        ::pclose(stream);
    }
    std::remove(name.c_str());
    return picture;
}

// FreeType and one face of it, opened from the face's file.
class Face
{
public:
    explicit Face(const char *file)
    {
        if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, file, 0, &face_) != 0) {
            face_ = nullptr;
        }
    }
    ~Face()
    {
        if (face_ != nullptr) {
            FT_Done_Face(face_);
        }
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;

    bool Valid() const { return face_ != nullptr; }

    // c's glyph loaded in font units, unhinted; its advance, or -1 when it cannot be loaded.
    long Load(char32_t c)
    {
        if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
            return -1;
        }
        return face_->glyph->metrics.horiAdvance;
    }

    // The glyph loaded last, with its origin at (x, baseline) and its em em dots high, rendered by FreeType into
    // picture. The outline goes straight from font units to the page's dots, so that no pixel size is rounded.
    bool Render(double em, double x, double baseline, Picture &picture)
    {
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) {
            return false;
        }
        // Font units to 26.6 dots, y up; the page's rows run down, so a row's y is minus its number.
        const auto scale = static_cast<FT_Fixed>(std::lround(em * 64 / face_->units_per_EM * 65536));
        const FT_Matrix matrix = {scale, 0, 0, scale};
        FT_Outline_Transform(&slot->outline, &matrix);
        FT_Outline_Translate(&slot->outline, std::lround(x * 64), std::lround(-baseline * 64));
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return false;
        }
        const FT_Bitmap &bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int px = slot->bitmap_left + static_cast<int>(column);
                const int py = -slot->bitmap_top + static_cast<int>(row);
                if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) {
                    unsigned char &dot = picture.ink[static_cast<std::size_t>(py) * picture.width + px];
                    dot = std::max(dot, bitmap.buffer[static_cast<std::ptrdiff_t>(row) * bitmap.pitch + column]);
                }
            }
        }
        return true;
    }

    int UnitsPerEm() const { return face_->units_per_EM; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Where a character stands on the page, in dots: the box of its advance on its line.
struct Place
{
    char32_t c;
    int left;
    int top;
    int right;
    int bottom;
};

// The layout's lines drawn by FreeType, each character at the pen position its face's advances give; the places of
// the characters with ink.
std::vector<Place> RenderLines(Face &face, const LabelLayout &layout, Picture &picture)
{
    std::vector<Place> places;
    for (const LabelLine &line : layout.lines) {
        long pen = 0;
        for (const char32_t c : line.text) {
            const long advance = face.Load(c);
            EXPECT_GE(advance, 0) << "U+" << std::hex << static_cast<unsigned long>(c);
            const double left = Dots(line.x + static_cast<double>(pen) * line.em / face.UnitsPerEm());
            const double right = Dots(line.x + static_cast<double>(pen + advance) * line.em / face.UnitsPerEm());
            if (advance >= 0 && face.Render(Dots(line.em), left, Dots(line.baseline), picture)) {
                places.push_back({c, static_cast<int>(std::floor(left)),
                                  static_cast<int>(std::floor(Dots(line.box.top))), static_cast<int>(std::ceil(right)),
                                  static_cast<int>(std::ceil(Dots(line.box.bottom)))});
            }
            pen += advance;
        }
    }
    return places;
}

// Whether picture has ink within EDGE dots of (x, y).
bool InkNear(const Picture &picture, int x, int y)
{
    for (int dy = -EDGE; dy <= EDGE; ++dy) {
        for (int dx = -EDGE; dx <= EDGE; ++dx) {
            if (picture.Inked(x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

// Within a character's place: the dots inked in one picture with no ink of the other near them, the dots inked in
// one picture only, and the dots inked in either.
struct Difference
{
    int far = 0;
    int differing = 0;
    int inked = 0;
};

Difference Compare(const Picture &printed, const Picture &rendered, const Place &place)
{
    Difference difference;
    for (int y = place.top; y < place.bottom; ++y) {
        for (int x = place.left; x < place.right; ++x) {
            const bool inPrinted = printed.Inked(x, y);
            const bool inRendered = rendered.Inked(x, y);
            difference.inked += inPrinted || inRendered ? 1 : 0;
            difference.differing += inPrinted != inRendered ? 1 : 0;
            difference.far +=
                (inPrinted && !InkNear(rendered, x, y)) || (inRendered && !InkNear(printed, x, y)) ? 1 : 0;
        }
    }
    return difference;
}

std::string Utf8(char32_t c)
{
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

TEST(GlyphShapes, PrintedCharactersMatchFreeTypesRendering)
{
    const LabelSheet sheet = OneLabel();
    for (const FaceCase &row : FACES) {
        SCOPED_TRACE(row.name);
        LabelOptions options;
        options.face = row.face;
        Face face(row.file);
        ASSERT_TRUE(face.Valid()) << row.file;
        const LabelLayout layout = LayOutLabel(sheet, LABEL, 0, options);
        const Picture printed = Printed(LabelsPdf(sheet, std::vector<LabelLayout>{layout}, options));
        ASSERT_GT(printed.width, 0) << "pdftoppm printed nothing";
        Picture rendered = printed;
        std::fill(rendered.ink.begin(), rendered.ink.end(), 0);
        const std::vector<Place> places = RenderLines(face, layout, rendered);
        ASSERT_EQ(places.size(), 13u) << "〒, 380-0008, あのゆ and 様";
        for (const Place &place : places) {
            SCOPED_TRACE(Utf8(place.c));
            const Difference difference = Compare(printed, rendered, place);
            EXPECT_GT(difference.inked, 0);
            EXPECT_EQ(difference.far, 0) << "of " << difference.inked << " inked dots";
            EXPECT_LT(difference.differing * 100, difference.inked * MOST_DIFFERING_PERCENT)
                << difference.differing << " of " << difference.inked << " inked dots differ";
        }
    }
}

} // namespace
