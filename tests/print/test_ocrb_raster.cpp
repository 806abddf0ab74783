// The symbols' text is drawn from the OCR-B outlines compiled into the library by a scan conversion of its own. Each
// printable ASCII character at every size from 1 to 160 dots, and at sizes up to 1,600 where the rasteriser works
// in bands, must come out dot for dot as FreeType renders the face's file: its monochrome rendering, unhinted, is
// what the symbols' text was drawn with before, and what the PNG files of the regression table hold.
#include "print/TextFace.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace {

using barcode::print::MonoBitmap;
using barcode::print::TextFace;

constexpr const char *OCR_B_FILE = "/usr/share/fonts/opentype/ocr-b/OCRB.otf";

class FreeTypeFace
{
public:
    FreeTypeFace()
    {
        if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, OCR_B_FILE, 0, &face_) != 0) {
            face_ = nullptr;
        }
    }
    ~FreeTypeFace()
    {
        if (face_ != nullptr) {
            FT_Done_Face(face_);
        }
        FT_Done_FreeType(library_);
    }
    FreeTypeFace(const FreeTypeFace &) = delete;
    FreeTypeFace &operator=(const FreeTypeFace &) = delete;

    FT_Face Face() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// What differs between FreeType's bitmap of c and ours, or empty when they are the same.
std::string Difference(FT_Face face, char c, int pixels)
{
    const std::string where = std::string("'") + c + "' at " + std::to_string(pixels) + " dots: ";
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0 ||
        FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) !=
            0) {
        return where + "FreeType cannot render it";
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &theirs = slot->bitmap;
    const MonoBitmap ours = TextFace::At(pixels).Rendering(c);
    if (ours.left != slot->bitmap_left || ours.top != slot->bitmap_top ||
        ours.width != static_cast<int>(theirs.width) || ours.rows != static_cast<int>(theirs.rows)) {
        return where + "box " + std::to_string(ours.left) + "," + std::to_string(ours.top) + " " +
               std::to_string(ours.width) + "x" + std::to_string(ours.rows) + ", FreeType's " +
               std::to_string(slot->bitmap_left) + "," + std::to_string(slot->bitmap_top) + " " +
               std::to_string(theirs.width) + "x" + std::to_string(theirs.rows);
    }
    for (int row = 0; row < ours.rows; ++row) {
        for (int x = 0; x < ours.width; ++x) {
            const bool dark = (theirs.buffer[row * theirs.pitch + x / 8] & (0x80 >> (x % 8))) != 0;
            if (dark != ours.Dark(x, row)) {
                return where + "dot " + std::to_string(x) + "," + std::to_string(row) + (dark ? " missing" : " extra");
            }
        }
    }
    return {};
}

std::vector<int> Sizes()
{
    std::vector<int> sizes;
    for (int pixels = 1; pixels <= 160; ++pixels) {
        sizes.push_back(pixels);
    }
    // Large characters overflow the rasteriser's pool and are drawn in bands, two, four or more.
    for (int pixels = 167; pixels <= 1600; pixels += 89) {
        sizes.push_back(pixels);
    }
    return sizes;
}

TEST(OcrBRaster, EveryCharacterAtEverySizeIsFreeTypesRendering)
{
    const FreeTypeFace freeType;
    ASSERT_NE(freeType.Face(), nullptr) << OCR_B_FILE << " cannot be read (fonts-ocr-b)";
    std::vector<std::string> differences;
    for (const int pixels : Sizes()) {
        for (char c = ' '; c <= '~'; ++c) {
            const std::string difference = Difference(freeType.Face(), c, pixels);
            if (!difference.empty() && differences.size() < 20) {
                differences.push_back(difference);
            }
        }
    }
    EXPECT_TRUE(differences.empty()) << [&] {
        std::string all;
        for (const std::string &difference : differences) {
            all += difference + "\n";
        }
        return all;
    }();
}

TEST(OcrBRaster, BytesOutsidePrintableAsciiHaveNoDots)
{
    for (const char c : {'\0', '\t', '\x7F', '\x80', '\xE3'}) {
        EXPECT_TRUE(TextFace::At(12).Rendering(c).bits.empty()) << static_cast<int>(static_cast<unsigned char>(c));
    }
}

} // namespace
