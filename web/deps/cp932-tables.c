/* Writes the tables of the web build's code page 932 converter (web/Cp932.cpp) from this machine's C library's
   converter, the one barcode-encode uses here: every byte and byte pair it reads as a character, and every character
   it writes, so that the page reads and writes Shift_JIS as the tool does.
     cp932-tables OUT.h */
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <string.h>

/* The one code point that bytes read as, or -1; *incomplete when they begin a character and end too soon. */
static long Decode(iconv_t cd, const unsigned char *bytes, size_t length, int *incomplete)
{
    unsigned char out[8];
    char *in = (char *)bytes;
    char *to = (char *)out;
    size_t left = length;
    size_t room = sizeof out;
    iconv(cd, NULL, NULL, NULL, NULL);
    *incomplete = 0;
    if (iconv(cd, &in, &left, &to, &room) == (size_t)-1) {
        *incomplete = errno == EINVAL;
        return -1;
    }
    if (sizeof out - room != 4) {
        return -1;
    }
    return (long)out[0] | (long)out[1] << 8 | (long)out[2] << 16 | (long)out[3] << 24;
}

/* The bytes code point cp is written as (1 or 2), or 0 when it has none. */
static size_t Encode(iconv_t cd, unsigned long cp, unsigned char out[4])
{
    unsigned char in[4] = {cp & 0xff, cp >> 8 & 0xff, cp >> 16 & 0xff, cp >> 24 & 0xff};
    char *from = (char *)in;
    char *to = (char *)out;
    size_t left = sizeof in;
    size_t room = 4;
    iconv(cd, NULL, NULL, NULL, NULL);
    if (iconv(cd, &from, &left, &to, &room) == (size_t)-1) {
        return 0;
    }
    return 4 - room;
}

int main(int argc, char **argv)
{
    iconv_t decoder = iconv_open("UTF-32LE", "CP932");
    iconv_t encoder = iconv_open("CP932", "UTF-32LE");
    FILE *out = argc == 2 ? fopen(argv[1], "w") : NULL;
    if (decoder == (iconv_t)-1 || encoder == (iconv_t)-1 || out == NULL) {
        fprintf(stderr, "cp932-tables: %s\n", out == NULL ? "usage: cp932-tables OUT.h" : "no CP932 converter");
        return 1;
    }
    char kinds[256];
    fprintf(out, "// Written by web/deps/cp932-tables.c from the C library's CP932 converter.\n");
    fprintf(out, "// Each byte: 0 read as no character, 1 a character alone, 2 the first of a pair.\n");
    fprintf(out, "static const unsigned char CP932_KINDS[256] = {");
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = (unsigned char)b;
        int incomplete = 0;
        const long cp = Decode(decoder, &byte, 1, &incomplete);
        kinds[b] = cp >= 0 ? 1 : incomplete ? 2 : 0;
        fprintf(out, "%s%d", b % 32 == 0 ? "\n    " : " ", kinds[b]);
        fputc(',', out);
    }
    fprintf(out, "\n};\n// Bytes (a byte, or a pair as first << 8 | second) and the code point they are read as,"
                 " by bytes.\n");
    fprintf(out, "static const unsigned short CP932_READ[][2] = {");
    int count = 0;
    for (int code = 0; code < 0x10000; ++code) {
        const unsigned char pair[2] = {(unsigned char)(code >> 8), (unsigned char)code};
        int incomplete = 0;
        long cp = -1;
        if (code < 0x100 && kinds[code] == 1) {
            cp = Decode(decoder, &pair[1], 1, &incomplete);
        } else if (code >= 0x100 && kinds[code >> 8] == 2) {
            cp = Decode(decoder, pair, 2, &incomplete);
        }
        if (cp > 0xffff) {
            fprintf(stderr, "cp932-tables: %04X is read as U+%lX, beyond the tables' 16 bits\n", code, cp);
            return 1;
        }
        if (cp >= 0) {
            fprintf(out, "%s{0x%X, 0x%lX},", count++ % 6 == 0 ? "\n    " : " ", code, cp);
        }
    }
    fprintf(out, "\n};\n// Code points and the bytes they are written as, by code point.\n");
    fprintf(out, "static const unsigned short CP932_WRITE[][2] = {");
    count = 0;
    for (unsigned long cp = 0; cp < 0x110000; ++cp) {
        unsigned char bytes[4];
        const size_t length = cp >= 0xd800 && cp < 0xe000 ? 0 : Encode(encoder, cp, bytes);
        if (length > 0 && cp > 0xffff) {
            fprintf(stderr, "cp932-tables: U+%lX is written, beyond the tables' 16 bits\n", cp);
            return 1;
        }
        if (length == 1 || length == 2) {
            const unsigned code = length == 1 ? bytes[0] : (unsigned)bytes[0] << 8 | bytes[1];
            fprintf(out, "%s{0x%lX, 0x%X},", count++ % 6 == 0 ? "\n    " : " ", cp, code);
        } else if (length != 0) {
            fprintf(stderr, "cp932-tables: U+%lX is written as %zu bytes\n", cp, length);
            return 1;
        }
    }
    fprintf(out, "\n};\n");
    iconv_close(decoder);
    iconv_close(encoder);
    return fclose(out) == 0 ? 0 : 1;
}
