// An outside program on the installed encoder library: the README's include and call, and the two results that
// cross the library's boundary, an element string and the digit-conversion error.
#include <barcodetest/barcode.h>

#include <cstdio>
#include <string>

int main()
{
    // EAN-13 of 490123456789, one digit per module, its check digit 4 computed: the start guard, the left half in
    // number sets A B A A B B (chosen by the leading 4), the centre guard, the right half in set C, the end guard.
    const std::string expected = "101"
                                 "0001011"
                                 "0100111"
                                 "0011001"
                                 "0010011"
                                 "0100001"
                                 "0011101"
                                 "01010"
                                 "1001110"
                                 "1010000"
                                 "1000100"
                                 "1001000"
                                 "1110100"
                                 "1011100"
                                 "1010";
    const std::string elements = barcode::EncodeJan("490123456789");
    if (elements != expected) {
        std::fprintf(stderr, "EncodeJan(\"490123456789\") gave\n  %s\nexpected\n  %s\n", elements.c_str(),
                     expected.c_str());
        return 1;
    }
    // The digit-conversion error reaches the program as its own type, naming the text it could not convert.
    try {
        barcode::EncodeJan("49012345678A");
        std::fputs("EncodeJan(\"49012345678A\") raised nothing\n", stderr);
        return 1;
    } catch (const barcode::EConvertError &error) {
        if (error.text() != "A") {
            std::fprintf(stderr, "EConvertError names '%s', expected 'A'\n", error.text().c_str());
            return 1;
        }
    }
    std::printf("EAN-13 490123456789: %s\n", elements.c_str());
    return 0;
}
