// Image files for barcode-encode, through the rendering layer.
#include "cli/Export.h"

#include "render/HumanText.h"
#include "render/Request.h"

#include <cstdio>

namespace cli {
namespace {

// Qt's notes about the session it finds itself in (no runtime folder, say) mean nothing to a user of the tool, and
// would mix into its own messages on standard error; only Qt's errors are passed on.
void QtErrorsOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "barcode-encode: %s\n", qPrintable(message));
    }
}

bool WritesPdf(const Options &options)
{
    return options.output && !options.picture && options.format == render::ImageFormat::Pdf;
}

} // namespace

QByteArray ImageFileOf(const Options &options, const std::string &elements, std::string_view data)
{
    if (options.picture) {
        const render::Symbol symbol{elements, render::ReadingOf(options.symbology), options.magnification};
        const QImage picture = render::DrawImage(symbol, render::PictureLayout(symbol.reading));
        return options.format == render::ImageFormat::Pbm ? render::PbmData(picture) : render::PngData(picture, 0);
    }
    const render::Request request{std::string(data), options.check, options.start, options.stop};
    const std::string text = options.text ? render::HumanText(options.symbology, request) : std::string();
    return render::PrintFile(render::LayOutPrint(options.symbology, elements, text, options.size), options.format);
}

std::unique_ptr<QGuiApplication> PdfApplication(const Options &options)
{
    if (!WritesPdf(options) || QGuiApplication::instance() != nullptr) {
        return nullptr;
    }
    // The application keeps argc by reference and reads argv for as long as it lives.
    static int argc = 1;
    static char name[] = "barcode-encode";
    static char *argv[] = {name, nullptr};
    qInstallMessageHandler(QtErrorsOnly);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace cli
