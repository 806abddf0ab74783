/* A C99 program on the C interface, as a caller in another language would use it: every call, every status and its
   message, who frees what (run under AddressSanitizer and LeakSanitizer: no leak, no double free), four threads
   encoding at once.
   EXPECTED_VERSION is defined when it is compiled. */
#define _POSIX_C_SOURCE 200809L

#include <barcodetest/barcodetest.h>

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

/* Counts failed checks for main, which turns it into the exit status. It has no lock: EncodeMany
   records its result in its own ThreadWork, and the main thread does the counting after the join. */
static int failures = 0;

/* A failed check is printed and counted, and the run goes on, so one run can report several
   failures. The last error is printed with it even when the check was not about a status. */
static void Expect(int ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "FAILED: %s (last error: %s)\n", what, bt_last_error());
        ++failures;
    }
}

/* The message is compared only when the status is the expected one and error is not NULL, so one
   call adds at most one failure. Passing NULL for error leaves the message unchecked. */
static void ExpectStatus(bt_status got, bt_status expected, const char *error, const char *what)
{
    if (got != expected) {
        fprintf(stderr, "FAILED: %s: status %d, expected %d (last error: %s)\n", what, (int)got, (int)expected,
                bt_last_error());
        ++failures;
    } else if (error != NULL && strcmp(bt_last_error(), error) != 0) {
        fprintf(stderr, "FAILED: %s: message '%s', expected '%s'\n", what, bt_last_error(), error);
        ++failures;
    }
}

/* The length passed on is strlen's count of bytes, not of characters: "日" in UTF-8 counts 3. The
   data must end in a zero byte and hold none before it, so the case with NULL data calls bt_encode
   directly. */
static bt_status Encode(const char *type, const char *data, const bt_options *options, bt_symbol **symbol)
{
    return bt_encode(type, data, strlen(data), options, symbol);
}

/* ---- Statuses and the words of each failure, as barcode-encode prints them ---- */

struct OptionRefusal
{
    const char *name;
    /* The setters take values of different types, so each row points to a small wrapper that holds
       the refused value and needs nothing but the options. */
    bt_status (*set)(bt_options *);
    const char *message;
};

static bt_status DpiTooHigh(bt_options *o)
{
    return bt_options_set_dpi(o, 5000);
}
static bt_status ModuleTooWide(bt_options *o)
{
    return bt_options_set_module_dots(o, 5);
}
static bt_status XTooWide(bt_options *o)
{
    return bt_options_set_module_mm(o, 200);
}
/* 7.5 lies just under the lower limit of 8, where the cases above it exceed an upper limit. */
static bt_status PointTooSmall(bt_options *o)
{
    return bt_options_set_point(o, 7.5);
}
static bt_status RatioTooLarge(bt_options *o)
{
    return bt_options_set_ratio(o, 3.5);
}
static bt_status HeightZero(bt_options *o)
{
    return bt_options_set_height_dots(o, 0);
}
/* The length 2 is given apart from the text, and the refusal quotes both characters. */
static bt_status StartTwoCharacters(bt_options *o)
{
    return bt_options_set_start(o, "AB", 2);
}
/* The cast makes a value that none of frame, bars and none has. With no word for it, the message
   shows the number. */
static bt_status BearerUnknown(bt_options *o)
{
    return bt_options_set_bearer(o, (bt_bearer)7);
}

static const struct OptionRefusal OPTION_REFUSALS[] = {
    {"dpi", DpiTooHigh, "--dpi takes a whole number from 72 to 4800, not '5000'"},
    {"module dots", ModuleTooWide, "-m takes a whole number from 1 to 4, not '5'"},
    {"module mm", XTooWide, "--x-dim takes a number from 0.001 to 100, not '200'"},
    {"point", PointTooSmall, "--point takes a number from 8 to 11.5, not '7.5'"},
    {"ratio", RatioTooLarge, "--ratio takes a number from 2 to 3, not '3.5'"},
    {"height", HeightZero, "--height takes a whole number from 1 to 2147483647, not '0'"},
    {"start", StartTwoCharacters, "--start takes one character, not 'AB'"},
    {"bearer", BearerUnknown, "--bearer takes frame, bars or none, not '7'"},
};

/* Each row gets fresh options, so a value from one row cannot affect the next. The refusal is
   expected from the setter itself, before anything is encoded. */
static void TestOptionRefusals(void)
{
    size_t i;
    for (i = 0; i < sizeof OPTION_REFUSALS / sizeof OPTION_REFUSALS[0]; ++i) {
        bt_options *options = NULL;
        ExpectStatus(bt_options_new(&options), BT_OK, NULL, "bt_options_new");
        ExpectStatus(OPTION_REFUSALS[i].set(options), BT_BAD_OPTION, OPTION_REFUSALS[i].message,
                     OPTION_REFUSALS[i].name);
        bt_options_free(options);
    }
}

/* One call to encode and its expected outcome. check goes to bt_options_set_check as it stands, 0
   included, and message is NULL in the rows that succeed. */
struct EncodeRefusal
{
    const char *type;
    const char *data;
    int check;
    bt_status status;
    const char *message;
};

/* The BT_OK rows are counterparts to the refusals: "1" is too short for nothing in code128 while
   "12" is for ean, and full-width digits pass for itf but not for code128. */
static const struct EncodeRefusal ENCODE_REFUSALS[] = {
    {"qr", "1", 0, BT_BAD_OPTION,
     "unknown type 'qr': use ean, code39, code128, nw7, itf, customer, gs1-128, itf14 or payment"},
    {"ean", "490123456789", 1, BT_BAD_OPTION, "--check applies to code39, nw7 and itf only, not to ean"},
    {"payment", "9191234501234567890123456789010103310123000", 1, BT_BAD_OPTION,
     "--check does not apply to payment, which writes its own check digit and code sets"},
    {"ean", "12", 0, BT_BAD_DATA, "'12' は桁数が足りません。短縮(EAN-8)には7桁の数字が必要です."},
    {"code128", "1", 0, BT_OK, NULL},
    {"gs1-128", "(17)261340", 0, BT_BAD_DATA, "(17) 261340: month 13"},
    /* Converted to Shift_JIS as barcode-encode converts it, and refused by the encoder or by the conversion. */
    {"code39", "日", 0, BT_BAD_DATA, "refused: code39 cannot encode this input"},
    {"code128", "A😀", 0, BT_BAD_DATA, "'😀' は Shift_JIS で表せない文字です."},
    /* Full-width digits read as ASCII ones for the numeric types, not for Code 128. */
    {"itf", "１２３４", 0, BT_OK, NULL},
    {"code128", "１２", 0, BT_BAD_DATA, "refused: code128 cannot encode this input"},
};

static void TestEncodeRefusals(void)
{
    size_t i;
    for (i = 0; i < sizeof ENCODE_REFUSALS / sizeof ENCODE_REFUSALS[0]; ++i) {
        const struct EncodeRefusal *row = &ENCODE_REFUSALS[i];
        bt_options *options = NULL;
        /* Starts as an address that is not NULL and not a symbol. A refused call must therefore
           set it to NULL itself; had it started as NULL, a call that left it untouched would pass
           the check below unnoticed. */
        bt_symbol *symbol = (bt_symbol *)&failures;
        bt_options_new(&options);
        bt_options_set_check(options, row->check);
        ExpectStatus(Encode(row->type, row->data, options, &symbol), row->status, row->message, row->data);
        /* Tests both directions: a success must give a symbol, and a refusal must give NULL. The
           row's bt_symbol_free then gets either a real symbol or NULL. */
        Expect((row->status == BT_OK) == (symbol != NULL), "a symbol exactly when encoded");
        bt_symbol_free(symbol);
        bt_options_free(options);
    }
}

/* The size options resolved for the type: refused in barcode-encode's words, and a module in millimetres that is
   not a whole number of dots noted as barcode-encode notes it. */
static void TestSizes(void)
{
    bt_options *options = NULL;
    bt_symbol *symbol = NULL;

    bt_options_new(&options);
    /* 2.5 is within the setter's range of 2 to 3, so the refusal can come only when the type is
       known, in the encode call. */
    bt_options_set_ratio(options, 2.5);
    ExpectStatus(Encode("ean", "4901234", options, &symbol), BT_BAD_OPTION,
                 "--ratio applies to code39, nw7 and itf only, not to ean", "--ratio for EAN");
    bt_options_free(options);

    bt_options_new(&options);
    bt_options_set_module_mm(options, 0.25);
    /* This value too is refused only at encoding, because the comparison is made in dots: 4 dots
       of reduction against a 3-dot module. */
    bt_options_set_bar_reduction_mm(options, 0.3);
    /* At 300 dpi a 0.25 mm module is 2.95, so 3 dots, and 0.3 mm is 3.54, so 4 dots. */
    ExpectStatus(Encode("code39", "CODE39", options, &symbol), BT_BAD_OPTION,
                 "--bar-reduction 0.3mm is 4 dots, which leaves nothing of a 3-dot bar; it must be less than the "
                 "module",
                 "a bar reduction wider than the bar");
    bt_options_free(options);

    bt_options_new(&options);
    bt_options_set_module_mm(options, 0.33);
    /* 0.33 mm at 300 dpi is 3.9 dots, so 4 dots of 25.4 / 300 mm: 0.338667 mm. */
    ExpectStatus(Encode("ean", "490123456789", options, &symbol), BT_OK, NULL, "EAN-13 with X 0.33 mm");
    /* The note is read before the symbol is freed and is not released with bt_free, unlike the
       buffers the writers hand out. */
    Expect(strcmp(bt_symbol_note(symbol, NULL),
                  "X is 0.338667 mm (4 dots at 300 dpi), the nearest whole number of dots to 0.33 mm") == 0,
           "the note on the module");
    bt_symbol_free(symbol);
    bt_options_free(options);
}

/* Covers refusals that need a particular option or a direct call, and so do not fit the rows of
   the tables above. */
static void TestOtherStatuses(void)
{
    bt_options *options = NULL;
    bt_symbol *symbol = NULL;
    char *data = NULL;
    size_t length = 0;
    unsigned char bytes[1] = {0};

    bt_options_new(&options);
    /* Code set C encodes digits in pairs, so a single "1" leaves half a pair. Without this start
       the same data is accepted, as a row of ENCODE_REFUSALS shows. */
    bt_options_set_start(options, "C", 1);
    ExpectStatus(Encode("code128", "1", options, &symbol), BT_BAD_DATA, "refused: code128 cannot encode this input",
                 "an odd digit in code set C");
    bt_options_free(options);

    bt_options_new(&options);
    /* The setter takes this height, since its limit is 2147483647; the image's area is what is
       refused. 226 x 100000019 is about 22.6 thousand million dots, a product that does not fit in
       32 bits either. */
    bt_options_set_height_dots(options, 100000000);
    ExpectStatus(Encode("ean", "490123456789", options, &symbol), BT_TOO_LARGE,
                 "the image would be 226 x 100000019 dots, more than 268435456 dots or empty", "a symbol too large");
    Expect(symbol == NULL, "no symbol when too large");
    bt_options_free(options);

    ExpectStatus(bt_customer_data("10", 2, "1-3-2", 5, &data, &length), BT_BAD_DATA, NULL, "a short postal code");
    /* The reason after the colon is the system's own text for a missing folder, in English because
       this program never calls setlocale. */
    ExpectStatus(bt_write_file("/nonexistent-folder/x.png", bytes, 1), BT_IO,
                 "cannot write '/nonexistent-folder/x.png': No such file or directory", "an unwritable file");
    /* Called directly, because Encode would run strlen on the NULL pointer. */
    ExpectStatus(bt_encode("ean", NULL, 3, NULL, &symbol), BT_BAD_OPTION,
                 "bt_encode: data is NULL but its length is not 0", "NULL data");
    ExpectStatus(bt_options_new(NULL), BT_BAD_OPTION, "bt_options_new: options is NULL", "NULL options");
    /* Freeing NULL has no result to compare; these three calls pass by returning. */
    bt_free(NULL);
    bt_options_free(NULL);
    bt_symbol_free(NULL);
}

/* ---- A file written whole or not at all ---- */

/* The file at path as text, at most size - 1 bytes. */
static void ReadBack(const char *path, char *text, size_t size)
{
    /* A file that cannot be opened gives an empty string, so the caller's comparison fails instead
       of reading an unset buffer. size must be at least 1 to leave room for the terminator. */
    FILE *file = fopen(path, "rb");
    size_t got = 0;
    if (file != NULL) {
        got = fread(text, 1, size - 1, file);
        fclose(file);
    }
    text[got] = '\0';
}

/* Counts what is in the folder apart from "." and "..". A folder that cannot be opened gives 0,
   which differs from the 1 that TestWriteFile expects. */
static int EntriesIn(const char *folder)
{
    DIR *dir = opendir(folder);
    struct dirent *entry;
    int count = 0;
    while (dir != NULL && (entry = readdir(dir)) != NULL) {
        count += strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0;
    }
    if (dir != NULL) {
        closedir(dir);
    }
    return count;
}

/* A disk that takes no more than 64 bytes (a file size limit) refuses the new file: the old one stays as it was and
   no temporary file is left beside it. */
static void TestWriteFile(void)
{
    /* An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
       the X's. */
    char folder[] = "/tmp/barcodetest-c-XXXXXX";
    /* The folder's 25 characters, "/old.png" with 8 and the terminator take 34 of these 64 bytes. */
    char path[64];
    char text[64];
    unsigned char large[1000];
    const unsigned char small[] = "the new file";
    struct rlimit limit;
    struct rlimit least;
    FILE *old;

    Expect(mkdtemp(folder) != NULL, "a folder for the file");
    sprintf(path, "%s/old.png", folder);
    old = fopen(path, "wb");
    /* fclose is part of the check because buffered text may reach the disk only there, and the
       file has to be complete before the limit is lowered. */
    Expect(old != NULL && fputs("the old file", old) >= 0 && fclose(old) == 0, "the old file");
    memset(large, 'x', sizeof large);
    getrlimit(RLIMIT_FSIZE, &limit);
    /* Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
       again without privileges. */
    least = limit;
    least.rlim_cur = 64;
    /* By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
       write fail with EFBIG instead, which the library can report. It must be set before the write
       and stays ignored for the rest of the run. */
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &least);
    /* No exact message is given, since it would contain the random folder name; the reason alone
       is looked for below. */
    ExpectStatus(bt_write_file(path, large, sizeof large), BT_IO, NULL, "a file larger than the disk takes");
    /* The limit holds for the whole process, so it is lifted before anything else is written.
       setrlimit is not a call of the library, so the last error is still that of the refused
       write. */
    setrlimit(RLIMIT_FSIZE, &limit);
    Expect(strstr(bt_last_error(), "File too large") != NULL, "the reason a file is not written");
    ReadBack(path, text, sizeof text);
    Expect(strcmp(text, "the old file") == 0, "the old file as it was");
    /* The one entry is old.png itself; a leftover temporary file would make it 2. */
    Expect(EntriesIn(folder) == 1, "no temporary file left");
    /* sizeof small counts the terminator, so 13 - 1 = 12 bytes are written. The old text is also
       12 bytes long, so the content and not the length tells the two apart. */
    ExpectStatus(bt_write_file(path, small, sizeof small - 1), BT_OK, NULL, "a file written over the old one");
    ReadBack(path, text, sizeof text);
    Expect(strcmp(text, "the new file") == 0, "the new file in place");
    /* The file goes first, since rmdir removes only an empty folder. */
    unlink(path);
    rmdir(folder);
}

/* ---- What a symbol gives ---- */

static void TestSymbol(void)
{
    bt_symbol *symbol = NULL;
    unsigned char *bytes = NULL;
    unsigned char *bits = NULL;
    size_t length = 0;
    size_t stride = 0;
    int width = 0;
    int height = 0;
    int dpi = 0;
    double widthMm = 0;
    char *data = NULL;
    const char *elements;
    size_t x;
    int black = 0;

    ExpectStatus(Encode("ean", "490123456789", NULL, &symbol), BT_OK, NULL, "EAN-13");
    /* The && makes sure length is read after the call has set it. The 13th digit is the check
       digit: 24 + 3 x 34 = 126, and 4 more make 130. */
    Expect(strcmp(bt_symbol_text(symbol, &length), "4901234567894") == 0 && length == 13, "EAN-13's text");
    elements = bt_symbol_elements(symbol, &length);
    /* The left guard bar, space and bar; the rest is held against barcode-encode's by same_bytes.sh. */
    Expect(length == strlen(elements) && strncmp(elements, "101", 3) == 0, "EAN-13's elements");
    /* NULL skips a value that is not wanted. The width in millimetres follows from the dots: 226 x
       25.4 / 300 = 19.13, hence the bounds below. */
    bt_symbol_size(symbol, &width, &height, &dpi, &widthMm, NULL);
    /* 11 + 95 + 7 modules of 2 dots at 300 dpi. */
    Expect(width == 226 && dpi == 300 && widthMm > 19.1 && widthMm < 19.2, "EAN-13's size");

    /* Each writer hands out a buffer the caller owns, so bytes is released with bt_free before the
       next writer overwrites the pointer. */
    ExpectStatus(bt_symbol_png(symbol, &bytes, &length), BT_OK, NULL, "PNG");
    /* The length is tested first so that memcmp cannot read past a short result. */
    Expect(length > 8 && memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0, "a PNG signature");
    bt_free(bytes);
    ExpectStatus(bt_symbol_pbm(symbol, &bytes, &length), BT_OK, NULL, "PBM");
    Expect(length > 2 && memcmp(bytes, "P4", 2) == 0, "a PBM header");
    bt_free(bytes);
    ExpectStatus(bt_symbol_svg(symbol, &bytes, &length), BT_OK, NULL, "SVG");
    Expect(strstr((const char *)bytes, "<svg") != NULL, "an SVG element");
    bt_free(bytes);
    ExpectStatus(bt_symbol_pdf(symbol, &bytes, &length), BT_OK, NULL, "PDF");
    Expect(length > 5 && memcmp(bytes, "%PDF-", 5) == 0, "a PDF header");
    bt_free(bytes);
    ExpectStatus(bt_symbol_eps(symbol, &bytes, &length), BT_OK, NULL, "EPS");
    Expect(length > 4 && memcmp(bytes, "%!PS", 4) == 0, "an EPS header");
    bt_free(bytes);

    ExpectStatus(bt_symbol_bitmap(symbol, &bits, &width, &height, &stride), BT_OK, NULL, "bitmap");
    /* A row holds one bit per dot and is filled up to whole bytes: 226 / 8 = 28.25, so 29. */
    Expect(width == 226 && stride == 29, "the bitmap's rows");
    /* The left quiet zone, 22 dots, is white on the first row; the first guard bar, 2 dots, black after it. */
    for (x = 0; x < 24; ++x) {
        /* A clear bit is black, and the leftmost dot is the highest bit of its byte. Dot 22, for
           example, is in byte 22 / 8 = 2 under the mask 0x80 >> 6 = 0x02. */
        black += (bits[x / 8] & (0x80 >> (x % 8))) == 0;
    }
    Expect(black == 2 && (bits[22 / 8] & (0x80 >> (22 % 8))) == 0, "the quiet zone and the first bar");
    bt_free(bits);
    bt_symbol_free(symbol);

    ExpectStatus(Encode("ean", "978491234567+52495", NULL, &symbol), BT_OK, NULL, "EAN-13 with an add-on");
    Expect(strchr(bt_symbol_elements(symbol, NULL), ' ') != NULL, "the add-on's elements after a blank");
    bt_symbol_free(symbol);

    /* 4901234 and its check digit: 3 x (4 + 0 + 2 + 4) + 9 + 1 + 3 = 43, so 7. */
    ExpectStatus(Encode("ean", "４９０１２３４", NULL, &symbol), BT_OK, NULL, "EAN-8 in full-width digits");
    Expect(strcmp(bt_symbol_text(symbol, NULL), "49012347") == 0, "the full-width EAN-8's text");
    /* A symbol without a note gives an empty string and not NULL, so its first character can be
       read directly. */
    Expect(bt_symbol_note(symbol, &length)[0] == '\0' && length == 0, "no note for a module in dots");
    bt_symbol_free(symbol);

    /* The postal code loses its hyphen and the address part keeps its own: 7 digits and 9
       characters make 16. */
    ExpectStatus(bt_customer_data("100-0013", 8, "1-3-2-503", 9, &data, &length), BT_OK, NULL, "customer data");
    Expect(strcmp(data, "10000131-3-2-503") == 0 && length == 16, "the customer data's digits");
    bt_free(data);
    Expect(strcmp(bt_version(), EXPECTED_VERSION) == 0, "bt_version");
}

/* ---- A file in one call ---- */

struct OneCall
{
    const char *type;
    const char *data;
    /* format and write must name the same kind of file: one selects it for bt_encode_file, the
       other makes it from a symbol, and the two results are compared byte by byte. */
    bt_format format;
    bt_status (*write)(const bt_symbol *, unsigned char **, size_t *);
};

static const struct OneCall ONE_CALLS[] = {
    {"ean", "490123456789", BT_FORMAT_PNG, bt_symbol_png},
    {"code128", "12345678", BT_FORMAT_PBM, bt_symbol_pbm},
    {"itf14", "1491234567890", BT_FORMAT_SVG, bt_symbol_svg},
    {"customer", "10000131-3-2-503", BT_FORMAT_PDF, bt_symbol_pdf},
    {"gs1-128", "(01)04912345678904(17)261231(10)ABC123", BT_FORMAT_EPS, bt_symbol_eps},
};

/* bt_encode_file writes the bytes the handle's writer gives, into the caller's buffer or not at all. */
static void TestOneCall(void)
{
    /* Static, which keeps 64 KiB off the stack. It must hold the largest file of ONE_CALLS: with
       too little room bt_encode_file still returns BT_OK but writes nothing, and the comparison
       would fail. */
    static unsigned char buffer[1 << 16];
    size_t i;
    size_t fileLength = 99;

    for (i = 0; i < sizeof ONE_CALLS / sizeof ONE_CALLS[0]; ++i) {
        const struct OneCall *row = &ONE_CALLS[i];
        bt_symbol *symbol = NULL;
        unsigned char *bytes = NULL;
        size_t length = 0;
        ExpectStatus(Encode(row->type, row->data, NULL, &symbol), BT_OK, NULL, row->type);
        ExpectStatus(row->write(symbol, &bytes, &length), BT_OK, NULL, row->type);
        ExpectStatus(bt_encode_file(row->type, row->data, strlen(row->data), NULL, row->format, buffer, sizeof buffer,
                                    &fileLength),
                     BT_OK, NULL, row->type);
        Expect(fileLength == length && memcmp(buffer, bytes, length) == 0, row->type);
        /* One byte short: the size alone, and the buffer untouched. */
        memset(buffer, 0xA5, sizeof buffer);
        /* Too little room is not an error: the status is BT_OK and fileLength tells how much is
           needed, so a caller can come again with a larger buffer. */
        ExpectStatus(
            bt_encode_file(row->type, row->data, strlen(row->data), NULL, row->format, buffer, length - 1, &fileLength),
            BT_OK, NULL, row->type);
        /* buffer[length - 2] is the last byte of the length - 1 offered, so both ends of the
           offered room are checked for the fill value. */
        Expect(fileLength == length && buffer[0] == 0xA5 && buffer[length - 2] == 0xA5, "nothing written short");
        bt_free(bytes);
        bt_symbol_free(symbol);
    }
    /* A NULL buffer is accepted with a size of 0, as a way to ask for the length; with a size of
       10 it is refused further down. */
    ExpectStatus(bt_encode_file("ean", "490123456789", 12, NULL, BT_FORMAT_PNG, NULL, 0, &fileLength), BT_OK, NULL,
                 "the size alone");
    Expect(fileLength > 8, "the PNG's size without a buffer");
    ExpectStatus(bt_encode_file("ean", "49x", 3, NULL, BT_FORMAT_PNG, buffer, sizeof buffer, &fileLength), BT_BAD_DATA,
                 NULL, "bt_encode_file of bad data");
    /* fileLength still held the PNG's size from the call before, so the 0 must have been written
       by the refused call. */
    Expect(fileLength == 0 && strstr(bt_last_error(), "49x") != NULL, "bad data's size and message");
    ExpectStatus(bt_encode_file("ean", "490123456789", 12, NULL, (bt_format)7, buffer, sizeof buffer, &fileLength),
                 BT_BAD_OPTION, "bt_encode_file: format 7 is none of BT_FORMAT_PNG, _PBM, _SVG, _PDF and _EPS",
                 "an unknown format");
    ExpectStatus(bt_encode_file("ean", "490123456789", 12, NULL, BT_FORMAT_PNG, NULL, 10, &fileLength), BT_BAD_OPTION,
                 "bt_encode_file: buffer is NULL", "a NULL buffer of 10 bytes");
    ExpectStatus(bt_encode_file("ean", "490123456789", 12, NULL, BT_FORMAT_PNG, buffer, sizeof buffer, NULL),
                 BT_BAD_OPTION, "bt_encode_file: file_length is NULL", "NULL file_length");
    ExpectStatus(bt_encode_file(NULL, "490123456789", 12, NULL, BT_FORMAT_PNG, buffer, sizeof buffer, &fileLength),
                 BT_BAD_OPTION, "bt_encode_file: type is NULL", "NULL type");
}

static void TestLabels(void)
{
    /* The length is in UTF-8 bytes: 7 characters of 3 bytes and 5 ASCII ones make 26. */
    const bt_text address[] = {{"東京都千代田区1-3-2", 26}};
    bt_label label;
    bt_label labels[2];
    char endless[4001];
    size_t i;
    bt_sheet sheet;
    bt_label_options options;
    unsigned char *bytes = NULL;
    size_t length = 0;

    /* Clears the fields that are not set below. The label then points to the texts and the address
       array, which must last until the PDF is made. */
    memset(&label, 0, sizeof label);
    label.postal_code.text = "100-0013";
    label.postal_code.length = 8;
    label.address_lines = address;
    label.address_line_count = 1;
    label.name.text = "Tanaka";
    label.name.length = 6;
    label.customer_data.text = "10000131-3-2";
    label.customer_data.length = 12;
    bt_sheet_default(&sheet);
    bt_label_options_default(&options);
    Expect(sheet.columns == 2 && sheet.rows == 6 && options.dpi == 600, "the default sheet");
    ExpectStatus(bt_labels_pdf(&label, 1, &sheet, &options, &bytes, &length), BT_OK, NULL, "a label sheet");
    Expect(length > 5 && memcmp(bytes, "%PDF-", 5) == 0, "the sheet's PDF header");
    bt_free(bytes);

    /* A label is printed only as it says: the second one, with a character the face has no glyph for, is refused
       by its number, and so is one whose name would fit only below 6 point. */
    labels[0] = label;
    /* A copy of the struct shares the texts by pointer. Giving labels[1] another name below
       therefore leaves labels[0] printable, and the refusal must name label 2, counted from 1. */
    labels[1] = label;
    labels[1].name.text = "Tanaka \xF0\x9F\x98\x80";
    /* "Tanaka " is 7 bytes and the emoji 4. */
    labels[1].name.length = 11;
    /* Drops the pointer freed above; otherwise the check for NULL after the refused call would see
       the old address. */
    bytes = NULL;
    ExpectStatus(bt_labels_pdf(labels, 2, &sheet, &options, &bytes, &length), BT_BAD_DATA,
                 "label 2: the labels' face has no \xF0\x9F\x98\x80 (U+1F600)", "a label with an emoji");
    Expect(bytes == NULL, "no PDF for a label that cannot be printed");
    for (i = 0; i < sizeof endless - 1; ++i) {
        /* Plain letters from A to Z over and over, so the refusal is for the 4000 characters'
           length and not for a missing glyph. */
        endless[i] = (char)('A' + i % 26);
    }
    endless[sizeof endless - 1] = '\0';
    labels[1].name.text = endless;
    labels[1].name.length = sizeof endless - 1;
    ExpectStatus(bt_labels_pdf(labels, 2, &sheet, &options, &bytes, &length), BT_BAD_DATA,
                 "label 2: the text does not fit the label at 6 point, the least size printed",
                 "a label whose text cannot be read");

    /* Changed last, because the calls above use the same sheet. */
    sheet.columns = 0;
    ExpectStatus(bt_labels_pdf(&label, 1, &sheet, &options, &bytes, &length), BT_BAD_OPTION, NULL,
                 "a sheet without labels");
}

/* ---- Four threads at once, each with its own handles ---- */

struct ThreadWork
{
    const char *type;
    const char *data;
    /* 0 means that no length is known yet; after a good round it holds the length the next round
       must repeat. */
    size_t pngLength;
    int ok;
};

/* Runs in each thread of TestThreads. It writes to its own ThreadWork instead of calling Expect,
   which would change the shared failures from several threads at once. */
static void *EncodeMany(void *argument)
{
    struct ThreadWork *work = (struct ThreadWork *)argument;
    int i;
    work->ok = 1;
    for (i = 0; i < 20; ++i) {
        bt_options *options = NULL;
        bt_symbol *symbol = NULL;
        unsigned char *bytes = NULL;
        size_t length = 0;
        bt_options_new(&options);
        bt_options_set_dpi(options, 600);
        /* The order of the || matters: the PNG is asked for only if there is a symbol, and the
           lengths are compared only if the PNG was made. */
        if (Encode(work->type, work->data, options, &symbol) != BT_OK ||
            bt_symbol_png(symbol, &bytes, &length) != BT_OK || (work->pngLength != 0 && length != work->pngLength)) {
            work->ok = 0;
        }
        work->pngLength = length;
        bt_free(bytes);
        /* Freed here because the next call reuses the variable. That call is to be refused and
           then leaves NULL, as TestEncodeRefusals checks, so nothing is freed after it. */
        bt_symbol_free(symbol);
        /* Each thread's own failure, its own message. */
        if (Encode(work->type, "!", options, &symbol) != BT_BAD_DATA || bt_last_error()[0] == '\0') {
            work->ok = 0;
        }
        bt_options_free(options);
    }
    return NULL;
}

static void TestThreads(void)
{
    /* Four different types, so the threads work on different data at the same time. The array
       lives on this function's stack, which is sound because the threads are joined before it
       returns. */
    struct ThreadWork work[4] = {{"ean", "490123456789", 0, 0},
                                 {"gs1-128", "(01)04912345678904(17)261231(10)ABC123", 0, 0},
                                 {"code39", "CODE39", 0, 0},
                                 {"payment", "9191234501234567890123456789010103310123000", 0, 0}};
    pthread_t threads[4];
    int i;
    for (i = 0; i < 4; ++i) {
        Expect(pthread_create(&threads[i], NULL, EncodeMany, &work[i]) == 0, "pthread_create");
    }
    /* A second loop, since joining inside the first would run the threads one after another. ok is
       read only after the join, when the thread has finished writing it. */
    for (i = 0; i < 4; ++i) {
        pthread_join(threads[i], NULL);
        Expect(work[i].ok, work[i].type);
    }
}

/* A failed test does not stop those after it. The exit status is 1 for any number of failures, so
   a count that is a multiple of 256 cannot pass for success. */
int main(void)
{
    TestOptionRefusals();
    TestEncodeRefusals();
    TestSizes();
    TestOtherStatuses();
    TestWriteFile();
    TestSymbol();
    TestOneCall();
    TestLabels();
    TestThreads();
    if (failures == 0) {
        printf("C interface: all passed\n");
    }
    return failures == 0 ? 0 : 1;
}
