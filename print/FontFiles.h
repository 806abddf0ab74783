// The faces read from their files with FreeType alone: the Japanese face of address labels, and OCR-B when the build
// compiles its outlines into the library (MakeOcrBOutlines). A face is asked of the font configuration only when it
// is not where its Debian package puts it.
#pragma once

#include "print/print.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace barcode::print {

// One FreeType library and one face read from it; FreeType lets no two threads share them, so each thread opens
// its own.
class FaceFile
{
public:
    // The face at file, or else the font configuration's best match for family. Raises std::runtime_error with
    // missing as its message when neither can be read.
    FaceFile(const char *file, const char *family, const char *missing);
    ~FaceFile();
    FaceFile(const FaceFile &) = delete;
    FaceFile &operator=(const FaceFile &) = delete;

    FT_Face Face() const { return face_; }
    int UnitsPerEm() const;

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The outline of the glyph loaded in slot (FT_LOAD_NO_SCALE), in font units with y up from the baseline: cubic
// curves only, a TrueType face's quadratic segments raised to the cubic curves of the same shape. Empty for a glyph
// without an outline.
std::vector<PathStep> DesignOutline(FT_GlyphSlot slot);

} // namespace barcode::print
