// The image file of one encoded DATA: the window's picture with --picture, otherwise the symbol ready to print.
#pragma once

#include "cli/Options.h"

#include <QByteArray>
#include <QGuiApplication>

#include <memory>
#include <string>
#include <string_view>

namespace cli {

// The file contents for elements, the element string encoded from data under options. Throws what the drawing
// throws (std::length_error for a symbol too large, std::bad_alloc).
QByteArray ImageFileOf(const Options &options, const std::string &elements, std::string_view data);

// Qt's PDF writer needs an application object (the raster and SVG files do not). For options that write a PDF this
// makes one on the offscreen platform, so no display is needed; otherwise nothing. Keep it for as long as files
// are written.
std::unique_ptr<QGuiApplication> PdfApplication(const Options &options);

} // namespace cli
