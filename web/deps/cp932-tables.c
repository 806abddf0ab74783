/* Writes the tables of the web build's code page 932 converter (web/Cp932.cpp) from this machine's C library's
   converter, the one barcode-encode uses here: every byte and byte pair it reads as a character, and every character
   it writes, so that the page reads and writes Shift_JIS as the tool does.
     cp932-tables OUT.h

   What is read is one grid of slots: the 256 single bytes, then for each first byte of a pair, in order, the second
   bytes from the lowest to the highest any pair reads with. Each slot holds the code point read, or NONE, and is
   written as its difference from the slot before (modulo 2^16): runs of consecutive code points become runs of ones,
   which the WebAssembly module's compression takes to almost nothing. What is written is derived from what is read,
   each code point as the last bytes in the grid that read as it; the converter's choices that differ, and the code
   points it writes that nothing reads as, follow as exceptions. */
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { NONE = 0xFFFF, CODE_POINTS = 0x110000 };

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

/* The number of bytes code point cp is written as (0, 1 or 2), or -1 when it has no form. */
static int Encode(iconv_t cd, unsigned long cp, unsigned char out[4])
{
    unsigned char in[4] = {cp & 0xff, cp >> 8 & 0xff, cp >> 16 & 0xff, cp >> 24 & 0xff};
    char *from = (char *)in;
    char *to = (char *)out;
    size_t left = sizeof in;
    size_t room = 4;
    iconv(cd, NULL, NULL, NULL, NULL);
    if (iconv(cd, &from, &left, &to, &room) == (size_t)-1) {
        return -1;
    }
    return (int)(4 - room);
}

/* The code point the pair first, second reads as, or -1. */
static long DecodePair(iconv_t cd, int first, int second)
{
    const unsigned char pair[2] = {(unsigned char)first, (unsigned char)second};
    int incomplete = 0;
    return Decode(cd, pair, 2, &incomplete);
}

static int Fail(const char *message, unsigned long value)
{
    fprintf(stderr, "cp932-tables: ");
    fprintf(stderr, message, value);
    fprintf(stderr, "\n");
    return 1;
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
    unsigned short slots[256 + 256 * 256];
    unsigned codes[256 + 256 * 256];
    size_t count = 0;
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = (unsigned char)b;
        int incomplete = 0;
        const long cp = Decode(decoder, &byte, 1, &incomplete);
        kinds[b] = cp >= 0 ? 1 : incomplete ? 2 : 0;
        if (cp > 0xffff || cp == NONE) {
            return Fail("%02lX is read as a code point the tables cannot hold", (unsigned long)b);
        }
        codes[count] = (unsigned)b;
        slots[count++] = cp >= 0 ? (unsigned short)cp : NONE;
    }
    int firstTrail = 256;
    int lastTrail = -1;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256 && kinds[lead] == 2; ++trail) {
            if (DecodePair(decoder, lead, trail) >= 0) {
                firstTrail = trail < firstTrail ? trail : firstTrail;
                lastTrail = trail > lastTrail ? trail : lastTrail;
            }
        }
    }
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = firstTrail; trail <= lastTrail && kinds[lead] == 2; ++trail) {
            const long cp = DecodePair(decoder, lead, trail);
            if (cp > 0xffff || cp == NONE) {
                return Fail("%04lX is read as a code point the tables cannot hold", (unsigned long)(lead << 8 | trail));
            }
            codes[count] = (unsigned)(lead << 8 | trail);
            slots[count++] = cp >= 0 ? (unsigned short)cp : NONE;
        }
    }

    static unsigned derived[CODE_POINTS];
    for (unsigned long cp = 0; cp < CODE_POINTS; ++cp) {
        derived[cp] = NONE;
    }
    for (size_t i = 0; i < count; ++i) {
        if (slots[i] != NONE) {
            derived[slots[i]] = codes[i];
        }
    }

    fprintf(out, "// Written by web/deps/cp932-tables.c from the C library's CP932 converter.\n");
    fprintf(out, "// Each byte: 0 read as no character, 1 a character alone, 2 the first of a pair.\n");
    fprintf(out, "static const unsigned char CP932_KINDS[256] = {");
    for (int b = 0; b < 256; ++b) {
        fprintf(out, "%s%d,", b % 32 == 0 ? "\n    " : " ", kinds[b]);
    }
    fprintf(out, "\n};\n// What is not a code point in the tables.\n");
    fprintf(out, "static const unsigned short CP932_NONE = 0x%X;\n", NONE);
    fprintf(out, "// The second bytes of pairs in the grid.\n");
    fprintf(out, "static const unsigned CP932_FIRST_TRAIL = 0x%X, CP932_LAST_TRAIL = 0x%X;\n", firstTrail, lastTrail);
    fprintf(out, "// The grid's slots, each the code point read less the slot before's, modulo 2^16.\n");
    fprintf(out, "static const unsigned short CP932_READ_STEPS[%zu] = {", count);
    unsigned short previous = 0;
    for (size_t i = 0; i < count; ++i) {
        fprintf(out, "%s%u,", i % 16 == 0 ? "\n    " : " ", (unsigned short)(slots[i] - previous));
        previous = slots[i];
    }
    fprintf(out, "\n};\n// Code points written otherwise than as the last bytes that read as them, by code point.\n");
    fprintf(out, "static const unsigned short CP932_WRITE_EXCEPTIONS[][2] = {");
    size_t exceptions = 0;
    unsigned long firstDropped = 0;
    unsigned long lastDropped = 0;
    for (unsigned long cp = 0; cp < CODE_POINTS; ++cp) {
        unsigned char bytes[4];
        const int length = cp >= 0xd800 && cp < 0xe000 ? -1 : Encode(encoder, cp, bytes);
        if (length > 2) {
            return Fail("U+%lX is written as more than two bytes", cp);
        }
        /* Some converters pass over a block of characters, writing nothing for them. */
        if (length == 0 && firstDropped == 0) {
            firstDropped = lastDropped = cp;
        } else if (length == 0 && cp == lastDropped + 1) {
            lastDropped = cp;
        } else if (length == 0) {
            return Fail("U+%lX is written as nothing, apart from the block of others that are", cp);
        }
        const unsigned code = length <= 0 ? NONE : length == 1 ? bytes[0] : (unsigned)bytes[0] << 8 | bytes[1];
        if (code != derived[cp] && cp > 0xffff) {
            return Fail("U+%lX is written, beyond the tables' 16 bits", cp);
        }
        if (code != derived[cp]) {
            fprintf(out, "%s{0x%lX, 0x%X},", exceptions++ % 6 == 0 ? "\n    " : " ", cp, code);
        }
    }
    fprintf(out, "\n};\n// The code points written as nothing, or none when the first is 0.\n");
    fprintf(out, "static const unsigned long CP932_FIRST_DROPPED = 0x%lX, CP932_LAST_DROPPED = 0x%lX;\n", firstDropped,
            lastDropped);
    iconv_close(decoder);
    iconv_close(encoder);
    return fclose(out) == 0 ? 0 : 1;
}
