// LayOutLabel on any label: the postal code, two address fields, the company and the name are the bytes up to the
// first four line feeds and the rest, UTF-8 or not; the first byte also picks the face, the point size, the sheet
// and whether the label has a barcode. Whatever the text, every line and the barcode stay inside the label, and no
// line is smaller than 6 point (text that fits only smaller is left out); every few inputs the label is also
// written as a PDF. A sheet CheckLabels refuses
// is skipped; any other exception ends the run as a finding.
#include "FuzzCheck.h"

#include "print/print.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double SLACK = 1e-6;
constexpr std::size_t FIELDS = 5;
constexpr std::array<double, 4> POINTS = {8.0, 9.0, 10.0, 11.5};

bool Inside(const barcode::print::Box &inner, const barcode::print::Box &outer)
{
    return inner.left >= outer.left - SLACK && inner.top >= outer.top - SLACK && inner.right <= outer.right + SLACK &&
           inner.bottom <= outer.bottom + SLACK;
}

// A sheet of the default A4 grid, or one of small labels that leaves little room for the text.
barcode::print::LabelSheet SheetOf(unsigned char choice)
{
    barcode::print::LabelSheet sheet;
    if ((choice & 0x10) != 0) {
        sheet.labelWidth = 100;
        sheet.labelHeight = 20;
        sheet.columns = 2;
        sheet.rows = 10;
    }
    return sheet;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const auto choice = static_cast<unsigned char>(bytes[0]);
    std::string_view rest(reinterpret_cast<const char *>(bytes) + 1, size - 1);
    std::array<std::string, FIELDS> fields;
    for (std::size_t i = 0; i < FIELDS; ++i) {
        const std::size_t lineFeed = i + 1 < FIELDS ? std::min(rest.find('\n'), rest.size()) : rest.size();
        fields[i] = std::string(rest.substr(0, lineFeed));
        rest.remove_prefix(std::min(lineFeed + 1, rest.size()));
    }
    barcode::print::AddressLabel label{fields[0], {fields[1], fields[2]}, fields[3], fields[4], {}};
    if ((choice & 0x20) != 0) {
        label.customerElements = barcode::EncodeCustomer("10000131-3-2-503");
    }
    barcode::print::LabelOptions options;
    options.face = (choice & 0x40) != 0 ? barcode::print::LabelFace::Mincho : barcode::print::LabelFace::Gothic;
    options.point = POINTS[choice & 0x03];
    const barcode::print::LabelSheet sheet = SheetOf(choice);
    const std::size_t position = (choice >> 2) & 0x03;
    try {
        barcode::print::CheckLabels(sheet, options);
    } catch (const std::invalid_argument &) {
        // 11.5 point is wider than the A4 sheet's labels: a refusal, not a finding.
        return 0;
    }
    const barcode::print::LabelLayout layout = barcode::print::LayOutLabel(sheet, label, position, options);
    const std::string what = fields[1];
    FUZZ_CHECK(layout.textScale >= 0 && layout.textScale <= 1, what);
    FUZZ_CHECK(layout.textScale > 0 || layout.lines.empty(), what);
    for (const barcode::print::LabelLine &line : layout.lines) {
        FUZZ_CHECK(Inside(line.box, layout.label), what);
        FUZZ_CHECK(line.em >= barcode::print::MIN_LABEL_TEXT_POINT * barcode::print::MM_PER_INCH / 72 - 1e-9, what);
    }
    FUZZ_CHECK(layout.barcode.has_value() == !label.customerElements.empty(), what);
    if (layout.barcode) {
        FUZZ_CHECK(Inside(layout.barcodeBox, layout.label), what);
    }
    if ((choice & 0x80) != 0) {
        const std::string pdf = barcode::print::LabelsPdf(sheet, {label}, options);
        FUZZ_CHECK(pdf.rfind("%PDF-", 0) == 0 && pdf.size() > 6 && pdf.substr(pdf.size() - 6) == "%%EOF\n", what);
    }
    return 0;
}
