// Image files for barcode-encode: the picture through the programs' canvas, the symbol ready to print through the
// print library.
#include "cli/Export.h"

#include "programs/HumanText.h"
#include "programs/Picture.h"
#include "programs/Request.h"

#include <stdexcept>

namespace cli {

namespace {

barcode::print::BearerBars BearerBarsOf(Bearer bearer)
{
    switch (bearer) {
    case Bearer::Frame:
        return barcode::print::BearerBars::Frame;
    case Bearer::TopAndBottom:
        return barcode::print::BearerBars::TopAndBottom;
    case Bearer::None:
        break;
    }
    return barcode::print::BearerBars::None;
}

std::string FormFile(const Options &options, const FormSymbol &form)
{
    return barcode::print::File(
        barcode::symbols::LayOutForm(options.form, form, options.size, BearerBarsOf(options.bearer)), options.format);
}

} // namespace

std::string ImageFileOf(const Options &options, const std::string &elements, std::string_view data,
                        const FormSymbol *form)
{
    if (options.picture) {
        if (form != nullptr && !form->addOnElements.empty()) {
            throw std::invalid_argument("the window's picture has no add-on; drop --picture or the add-on");
        }
        const programs::Symbol symbol{elements, programs::ReadingOf(options.symbology), options.magnification};
        return programs::PictureFile(symbol, options.format);
    }
    if (form != nullptr) {
        return FormFile(options, *form);
    }
    const programs::Request request{std::string(data), options.check, options.start, options.stop};
    const std::string text = options.size.text ? programs::HumanText(options.symbology, request) : std::string();
    const auto symbology = static_cast<barcode::print::Symbology>(options.symbology);
    return barcode::print::File(barcode::print::LayOut(symbology, elements, text, options.size), options.format);
}

} // namespace cli
