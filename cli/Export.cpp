// Image files for barcode-encode: the picture through the programs' canvas, the symbol ready to print through the
// print library.
#include "cli/Export.h"

#include "programs/HumanText.h"
#include "programs/Picture.h"
#include "programs/Request.h"

namespace cli {

std::string ImageFileOf(const Options &options, const std::string &elements, std::string_view data)
{
    if (options.picture) {
        const programs::Symbol symbol{elements, programs::ReadingOf(options.symbology), options.magnification};
        return programs::PictureFile(symbol, options.format);
    }
    const programs::Request request{std::string(data), options.check, options.start, options.stop};
    const std::string text = options.size.text ? programs::HumanText(options.symbology, request) : std::string();
    const auto symbology = static_cast<barcode::print::Symbology>(options.symbology);
    return barcode::print::File(barcode::print::LayOut(symbology, elements, text, options.size), options.format);
}

} // namespace cli
