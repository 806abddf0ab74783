#include "print/FontFiles.h"

#include FT_OUTLINE_H
#if BARCODE_FONT_CONFIGURATION
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <stdexcept>

namespace barcode::print {
namespace {

#if BARCODE_FONT_CONFIGURATION
// The font configuration's calls, from its library loaded when it is first needed: a face is nearly always where its
// package puts it, and a program would otherwise spend a good part of its time loading the configuration library and
// its XML parser for nothing.
class FontConfiguration
{
public:
    FontConfiguration() : library_(dlopen(LIBRARY, RTLD_LAZY | RTLD_LOCAL))
    {
        if (library_ != nullptr) {
            nameParse_ = Call<decltype(&FcNameParse)>("FcNameParse");
            configSubstitute_ = Call<decltype(&FcConfigSubstitute)>("FcConfigSubstitute");
            defaultSubstitute_ = Call<decltype(&FcDefaultSubstitute)>("FcDefaultSubstitute");
            fontMatch_ = Call<decltype(&FcFontMatch)>("FcFontMatch");
            patternGetString_ = Call<decltype(&FcPatternGetString)>("FcPatternGetString");
            patternDestroy_ = Call<decltype(&FcPatternDestroy)>("FcPatternDestroy");
        }
    }
    ~FontConfiguration()
    {
        if (library_ != nullptr) {
            dlclose(library_);
        }
    }
    FontConfiguration(const FontConfiguration &) = delete;
    FontConfiguration &operator=(const FontConfiguration &) = delete;

    // The file of the face that best matches family, or empty when there is none or no configuration library.
    std::string FileOf(const char *family) const
    {
        std::string file;
        if (nameParse_ == nullptr || configSubstitute_ == nullptr || defaultSubstitute_ == nullptr ||
            fontMatch_ == nullptr || patternGetString_ == nullptr || patternDestroy_ == nullptr) {
            return file;
        }
        FcPattern *pattern = nameParse_(reinterpret_cast<const FcChar8 *>(family));
        if (pattern == nullptr) {
            return file;
        }
        configSubstitute_(nullptr, pattern, FcMatchPattern);
        defaultSubstitute_(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *match = fontMatch_(nullptr, pattern, &result);
        FcChar8 *name = nullptr;
        if (match != nullptr && patternGetString_(match, FC_FILE, 0, &name) == FcResultMatch) {
            file = reinterpret_cast<const char *>(name);
        }
        if (match != nullptr) {
            patternDestroy_(match);
        }
        patternDestroy_(pattern);
        return file;
    }

private:
    static constexpr const char *LIBRARY = "libfontconfig.so.1";

    template <typename Function> Function Call(const char *name) const
    {
        return reinterpret_cast<Function>(dlsym(library_, name));
    }

    void *library_;
    decltype(&FcNameParse) nameParse_ = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute_ = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute_ = nullptr;
    decltype(&FcFontMatch) fontMatch_ = nullptr;
    decltype(&FcPatternGetString) patternGetString_ = nullptr;
    decltype(&FcPatternDestroy) patternDestroy_ = nullptr;
};
#else
// Built without the font configuration, a face not where its package puts it is missing.
struct FontConfiguration
{
    std::string FileOf(const char *) const { return {}; }
};
#endif

// FreeType's walk over an outline, written down as path steps in font units. A quadratic segment, as TrueType
// faces have them, becomes the cubic curve of the same shape, so that every writer needs only cubic curves.
struct OutlineWalk
{
    std::vector<PathStep> steps;
    Point current{0, 0};
    bool open = false;

    static Point Of(const FT_Vector *v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }
    static OutlineWalk &Of(void *user) { return *static_cast<OutlineWalk *>(user); }

    void CloseContour()
    {
        if (open) {
            steps.push_back({PathStep::Op::Close, current, {}, {}});
            open = false;
        }
    }
    static int MoveTo(const FT_Vector *to, void *user)
    {
        OutlineWalk &walk = Of(user);
        walk.CloseContour();
        walk.current = Of(to);
        walk.steps.push_back({PathStep::Op::Move, walk.current, {}, {}});
        walk.open = true;
        return 0;
    }
    static int LineTo(const FT_Vector *to, void *user)
    {
        OutlineWalk &walk = Of(user);
        walk.current = Of(to);
        walk.steps.push_back({PathStep::Op::Line, walk.current, {}, {}});
        return 0;
    }
    static int ConicTo(const FT_Vector *control, const FT_Vector *to, void *user)
    {
        OutlineWalk &walk = Of(user);
        const Point q = Of(control);
        const Point end = Of(to);
        const Point c1{walk.current.x + 2.0 / 3 * (q.x - walk.current.x),
                       walk.current.y + 2.0 / 3 * (q.y - walk.current.y)};
        const Point c2{end.x + 2.0 / 3 * (q.x - end.x), end.y + 2.0 / 3 * (q.y - end.y)};
        walk.current = end;
        walk.steps.push_back({PathStep::Op::Curve, end, c1, c2});
        return 0;
    }
    static int CubicTo(const FT_Vector *control1, const FT_Vector *control2, const FT_Vector *to, void *user)
    {
        OutlineWalk &walk = Of(user);
        walk.current = Of(to);
        walk.steps.push_back({PathStep::Op::Curve, walk.current, Of(control1), Of(control2)});
        return 0;
    }
    static constexpr FT_Outline_Funcs CALLS = {&MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0};
};

} // namespace

FaceFile::FaceFile(const char *file, const char *family, const char *missing)
{
    if (FT_Init_FreeType(&library_) != 0) {
        throw std::runtime_error("FreeType cannot be started");
    }
    if (FT_New_Face(library_, file, 0, &face_) != 0) {
        const std::string configured = FontConfiguration().FileOf(family);
        if (configured.empty() || FT_New_Face(library_, configured.c_str(), 0, &face_) != 0) {
            FT_Done_FreeType(library_);
            throw std::runtime_error(missing);
        }
    }
}

FaceFile::~FaceFile()
{
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

int FaceFile::UnitsPerEm() const
{
    return std::max<int>(face_->units_per_EM, 1);
}

std::vector<PathStep> DesignOutline(FT_GlyphSlot slot)
{
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        return {};
    }
    OutlineWalk walk;
    FT_Outline_Decompose(&slot->outline, &OutlineWalk::CALLS, &walk);
    walk.CloseContour();
    return std::move(walk.steps);
}

} // namespace barcode::print
