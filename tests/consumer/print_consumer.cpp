// An outside program on the installed print library: the README's lines that make an EAN-13 ready to print as a PNG
// and an SVG file, and the encoder library's error raised through the print library. run.sh reads the files back.
// Usage: print_consumer PNG SVG
#include <barcodetest/barcode.h>
#include <barcodetest/print.h>

#include <cstdio>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: print_consumer PNG SVG\n", stderr);
        return 2;
    }
    namespace print = barcode::print;

    // The README's lines, file names aside; run.sh finds out whether the files were written.
    print::Options options;                                 // 300 dpi, the text under the bars
    options.moduleDots = print::DotsFor(0.33, options.dpi); // X = 0.33 mm: 4 dots
    const print::Symbol symbol =
        print::LayOut(print::Symbology::Jan, barcode::EncodeJan("490123456789"), "4901234567894", options);
    std::ofstream(argv[1], std::ios::binary) << print::Png(symbol);
    std::ofstream(argv[2], std::ios::binary) << print::Svg(symbol);

    // The options reached the library as this program laid them out: 4 dots a module, and 11 + 95 + 7 modules across
    // with the quiet zones.
    if (options.moduleDots != 4 || symbol.width != 113 * 4) {
        std::fprintf(stderr, "X is %d dots and the symbol %d dots wide, expected 4 and 452\n", options.moduleDots,
                     symbol.width);
        return 1;
    }
    // A character that is not a digit in an element string: the encoder library's own error, raised there and
    // unwound through the print library into this program.
    try {
        print::LayOut(print::Symbology::Jan, "1010A", "", options);
        std::fputs("LayOut of the element string \"1010A\" raised nothing\n", stderr);
        return 1;
    } catch (const barcode::EConvertError &error) {
        if (error.text() != "A") {
            std::fprintf(stderr, "EConvertError names '%s', expected 'A'\n", error.text().c_str());
            return 1;
        }
    }
    return 0;
}
