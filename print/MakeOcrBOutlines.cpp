// Writes the OCR-B face's printable ASCII characters as a C++ source: advances, ink boxes and outlines in font units,
// as FreeType reads them unscaled from the face, so that the library draws its symbols' text from its own data.
//   print_make_ocrb_outlines FACE OUTPUT.cpp
#include "print/FontFiles.h"
#include "print/OcrBOutlines.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using barcode::print::PathStep;
using barcode::print::Point;
namespace ocrb = barcode::print::ocrb;

constexpr const char *OP_NAMES[] = {"M", "L", "C", "Z"};

// A font unit as the data holds it: the face's outlines are in whole units, and a value that is not would be a face
// this program was not written for.
int Unit(double value, char c)
{
    if (value != std::floor(value) || std::fabs(value) > 32767) {
        throw std::runtime_error(std::string("the outline of '") + c + "' is not in whole font units");
    }
    return static_cast<int>(value);
}

struct Tables
{
    std::ostringstream glyphs;
    std::ostringstream ops;
    std::ostringstream coordinates;
    std::size_t opCount = 0;
    std::size_t coordinateCount = 0;

    void Coordinate(Point p, char c)
    {
        coordinates << Unit(p.x, c) << ", " << Unit(p.y, c) << ", ";
        coordinateCount += 2;
    }

    void Character(FT_Face face, char c)
    {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE) != 0) {
            throw std::runtime_error(std::string("the face has no character '") + c + "'");
        }
        const FT_Glyph_Metrics &metrics = face->glyph->metrics;
        const bool inked = metrics.width > 0 && metrics.height > 0;
        const std::size_t firstOp = opCount;
        const std::size_t firstCoordinate = coordinateCount / 2;
        ops << "    // " << (c == '\\' ? std::string("backslash") : std::string(1, c)) << "\n   ";
        for (const PathStep &step : barcode::print::DesignOutline(face->glyph)) {
            ops << ' ' << OP_NAMES[static_cast<std::size_t>(step.op)] << ',';
            ++opCount;
            if (step.op == PathStep::Op::Curve) {
                Coordinate(step.control1, c);
                Coordinate(step.control2, c);
            }
            if (step.op != PathStep::Op::Close) {
                Coordinate(step.to, c);
            }
        }
        ops << '\n';
        coordinates << '\n';
        glyphs << "    {" << metrics.horiAdvance << ", " << (inked ? "true" : "false") << ", " << metrics.horiBearingX
               << ", " << metrics.horiBearingX + metrics.width << ", " << metrics.horiBearingY << ", "
               << metrics.horiBearingY - metrics.height << ", " << firstOp << ", " << opCount - firstOp << ", "
               << firstCoordinate << "},\n";
        if (opCount > 65535 || coordinateCount / 2 > 65535) {
            throw std::runtime_error("the face's outlines are too large for the tables");
        }
    }
};

std::string Source(const char *faceFile)
{
    const barcode::print::FaceFile file(faceFile, "OCR B", "the OCR-B face cannot be read");
    const FT_Face face = file.Face();
    Tables tables;
    for (char c = ocrb::FIRST; c <= ocrb::LAST; ++c) {
        tables.Character(face, c);
    }
    std::ostringstream source;
    source << "// Written by print_make_ocrb_outlines from the OCR-B face of Debian's fonts-ocr-b, which is in the "
              "public\n"
              "// domain; see print/OcrBOutlines.h.\n"
              "#include \"print/OcrBOutlines.h\"\n\n"
              "namespace barcode::print::ocrb {\n\n"
              "namespace {\n\n"
              "constexpr DesignOp M = DesignOp::Move;\n"
              "constexpr DesignOp L = DesignOp::Line;\n"
              "constexpr DesignOp C = DesignOp::Curve;\n"
              "constexpr DesignOp Z = DesignOp::Close;\n\n"
              "} // namespace\n\n"
              "const int UNITS_PER_EM = "
           << file.UnitsPerEm()
           << ";\n\n"
              "// advance, inked, left, right, top, bottom, first op, ops, first coordinate pair\n"
              "const std::array<DesignGlyph, CHARACTERS> GLYPHS = {{\n"
           << tables.glyphs.str()
           << "}};\n\n"
              "const DesignOp OPS[] = {\n"
           << tables.ops.str()
           << "};\n\n"
              "const std::int16_t COORDINATES[] = {\n"
           << tables.coordinates.str() << "};\n\n"
           << "} // namespace barcode::print::ocrb\n";
    return source.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: print_make_ocrb_outlines FACE OUTPUT.cpp\n";
        return 2;
    }
    try {
        const std::string source = Source(argv[1]);
        std::ofstream out(argv[2], std::ios::binary);
        out << source;
        if (!out) {
            throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
        }
    } catch (const std::exception &error) {
        std::cerr << "print_make_ocrb_outlines: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
