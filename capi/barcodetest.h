/* The barcode toolkit from C: element strings of the six encoders, the GS1 forms (GS1-128, the convenience-store
   payment slip, ITF-14, EAN with an add-on), symbols laid out for print and written as PNG, PBM, SVG, PDF and EPS or
   as a 1-bit bitmap, customer barcode data from a Japanese address, and sheets of address labels as PDF. The symbols
   are those barcode-encode writes for the same data and options, byte for byte.

   Plain C99. Texts are UTF-8 with explicit lengths and need no terminating NUL. Every call returns a bt_status;
   on a failure bt_last_error() gives its message, in the words barcode-encode prints for it.

   Ownership: a handle made by a _new call or bt_encode is the caller's, released by its _free call. Byte buffers the
   library hands out through an output pointer are the caller's, released by bt_free. A pointer the library returns
   as a function value, or hands out as const, stays the library's and lives as long as what it came from.

   Threads: calls on different handles from different threads need no lock; each thread has its own last error.
   One handle used from two threads at once needs the caller's lock. */
#ifndef BARCODETEST_H
#define BARCODETEST_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define BT_API __attribute__((visibility("default")))
#else
#define BT_API
#endif

/* ---- Status and errors ---- */

typedef enum bt_status {
    BT_OK = 0,
    /* The data is not what the type encodes: a digit error, a GS1 rule, an address without a postal code. */
    BT_BAD_DATA = 1,
    /* An option out of its range or not taken by the type, an unknown type name, a NULL where a pointer is needed. */
    BT_BAD_OPTION = 2,
    /* The symbol or the file would be larger than the library draws. */
    BT_TOO_LARGE = 3,
    /* The face of the labels' text (IPA Gothic or Mincho) cannot be read; the symbols' OCR-B is built in. */
    BT_FONT_MISSING = 4,
    BT_OUT_OF_MEMORY = 5,
    /* A file could not be written. */
    BT_IO = 6
} bt_status;

/* The message of the calling thread's last failure, UTF-8 and NUL-terminated; "" before the first. The library's,
   valid until the thread's next failing call. */
BT_API const char *bt_last_error(void);

/* The library's version, "1.0.0". The library's, never released. */
BT_API const char *bt_version(void);

/* Releases a byte buffer the library handed out; NULL is ignored. */
BT_API void bt_free(void *bytes);

/* ---- Options ---- */

/* How a symbol is encoded and sized. Each setter checks its value's range at once and returns BT_BAD_OPTION with
   barcode-encode's message for the matching option; whether the type takes an option is checked by bt_encode. A
   size set again replaces the one before, and the module width set in dots, in millimetres or by point size
   replaces the other two. */
typedef struct bt_options bt_options;

/* A new set of options as barcode-encode starts: 300 dpi, a module of 2 dots, each standard's bar height and quiet
   zones, the text on, no check character, the type's own start and stop characters. The caller's, released by
   bt_options_free. */
BT_API bt_status bt_options_new(bt_options **options);
/* Releases options; NULL is ignored. */
BT_API void bt_options_free(bt_options *options);

/* --check: code39, nw7 and itf add their check character when check is non-zero. */
BT_API bt_status bt_options_set_check(bt_options *options, int check);
/* --start and --stop: one character, or none (length 0) for an emptied field; code128 reads start as its starting
   code set A, B or C, nw7 both as its start and stop characters. */
BT_API bt_status bt_options_set_start(bt_options *options, const char *text, size_t length);
BT_API bt_status bt_options_set_stop(bt_options *options, const char *text, size_t length);
/* --no-requisites when requisites is zero: gs1-128 data may lack the identifiers each needs beside it. */
BT_API bt_status bt_options_set_requisites(bt_options *options, int requisites);

/* -m: the module (the customer barcode's bar width) in whole dots, 1 to 4. */
BT_API bt_status bt_options_set_module_dots(bt_options *options, int dots);
/* --x-dim: the module in millimetres, 0.001 to 100, rounded to whole dots at the resolution. */
BT_API bt_status bt_options_set_module_mm(bt_options *options, double millimetres);
/* --point: the customer barcode's size in point, 8 to 11.5. */
BT_API bt_status bt_options_set_point(bt_options *options, double point);
/* --dpi: the printer's resolution, 72 to 4800. */
BT_API bt_status bt_options_set_dpi(bt_options *options, int dpi);
/* --height: the linear bars' height in dots (1 or more) or in millimetres (0.1 to 1000). */
BT_API bt_status bt_options_set_height_dots(bt_options *options, int dots);
BT_API bt_status bt_options_set_height_mm(bt_options *options, double millimetres);
/* --ratio: code39, nw7 and itf's wide elements this many times the narrow, 2 to 3. */
BT_API bt_status bt_options_set_ratio(bt_options *options, double ratio);
/* --bar-reduction: every bar this much thinner and every space as much wider, in dots (0 or more) or in
   millimetres (0 to 100); less than the module. */
BT_API bt_status bt_options_set_bar_reduction_dots(bt_options *options, int dots);
BT_API bt_status bt_options_set_bar_reduction_mm(bt_options *options, double millimetres);
/* --no-text when text is zero: no line of text under the bars. */
BT_API bt_status bt_options_set_text(bt_options *options, int text);
/* Each standard's quiet zones around the symbol (non-zero, as barcode-encode draws), or none for a caller that
   keeps the margins itself. */
BT_API bt_status bt_options_set_quiet_zones(bt_options *options, int quiet_zones);

/* --bearer: ITF-14's bearer bars. */
typedef enum bt_bearer { BT_BEARER_FRAME = 0, BT_BEARER_BARS = 1, BT_BEARER_NONE = 2 } bt_bearer;
BT_API bt_status bt_options_set_bearer(bt_options *options, bt_bearer bearer);

/* ---- Symbols ---- */

/* An encoded symbol laid out for print: its element string, its text and its size. */
typedef struct bt_symbol bt_symbol;

/* Encodes data as barcode-encode -t type does and lays out its symbol. type is one of barcode-encode's type names:
   "ean", "code39", "code128", "nw7", "itf", "customer", "gs1-128", "itf14" or "payment" (NUL-terminated); data is
   UTF-8 of length bytes; options may be NULL for the defaults, and are only read. As barcode-encode does, the full-
   width digits and signs of ean, itf, customer, payment and itf14 are read as ASCII ones, and the data and the
   start and stop characters of the six window types are converted to Shift_JIS; a character Shift_JIS cannot hold
   is BT_BAD_DATA. On BT_OK *symbol is the caller's, released by bt_symbol_free; on a failure it is NULL. */
BT_API bt_status bt_encode(const char *type, const char *data, size_t length, const bt_options *options,
                           bt_symbol **symbol);
/* Releases symbol; NULL is ignored. */
BT_API void bt_symbol_free(bt_symbol *symbol);

/* The element string as barcode-encode prints it without -o (an add-on's after the main symbol's, a blank between),
   and the text under the symbol (empty for the customer barcode or with the text off). NUL-terminated, the
   symbol's, valid until it is released; *length, when length is not NULL, their length in bytes. */
BT_API const char *bt_symbol_elements(const bt_symbol *symbol, size_t *length);
BT_API const char *bt_symbol_text(const bt_symbol *symbol, size_t *length);
/* What barcode-encode says on standard error of the size, "" when nothing: when the module asked for in millimetres
   or as a point size is not a whole number of dots, what it became ("X is 0.338667 mm (8 dots at 600 dpi), the
   nearest whole number of dots to 0.33 mm"). NUL-terminated, the symbol's, valid until it is released; *length,
   when length is not NULL, its length in bytes. */
BT_API const char *bt_symbol_note(const bt_symbol *symbol, size_t *length);

/* The symbol's size with its quiet zones, in dots at its resolution, the resolution, and the size in millimetres;
   any pointer may be NULL. */
BT_API bt_status bt_symbol_size(const bt_symbol *symbol, int *width_dots, int *height_dots, int *dpi, double *width_mm,
                                double *height_mm);

/* The bytes of the symbol's file, the bytes barcode-encode -o writes: PNG (1-bit grey, a pixel a dot), PBM (P4),
   SVG (the text as outlines), PDF (one page) and EPS. On BT_OK *bytes is the caller's, released by bt_free, and
   *length its size. */
BT_API bt_status bt_symbol_png(const bt_symbol *symbol, unsigned char **bytes, size_t *length);
BT_API bt_status bt_symbol_pbm(const bt_symbol *symbol, unsigned char **bytes, size_t *length);
BT_API bt_status bt_symbol_svg(const bt_symbol *symbol, unsigned char **bytes, size_t *length);
BT_API bt_status bt_symbol_pdf(const bt_symbol *symbol, unsigned char **bytes, size_t *length);
BT_API bt_status bt_symbol_eps(const bt_symbol *symbol, unsigned char **bytes, size_t *length);

/* The formats of bt_encode_file, each as the bt_symbol_ function of its name writes it. */
typedef enum bt_format {
    BT_FORMAT_PNG = 0,
    BT_FORMAT_PBM = 1,
    BT_FORMAT_SVG = 2,
    BT_FORMAT_PDF = 3,
    BT_FORMAT_EPS = 4
} bt_format;

/* bt_encode and one file of the symbol in a single call, for a caller that wants the file's bytes alone and pays
   for every call it makes (a binding such as Python's ctypes): the bytes bt_symbol_png and its siblings give for the
   same type, data and options, written into the caller's buffer of capacity bytes. The buffer stays the caller's;
   the library keeps no pointer to it. On BT_OK *file_length is the file's size in bytes; when that is more than
   capacity nothing is written, as snprintf does, and the caller calls again with a buffer that large. buffer may be
   NULL when capacity is 0. On a failure *file_length is 0. */
BT_API bt_status bt_encode_file(const char *type, const char *data, size_t length, const bt_options *options,
                                bt_format format, unsigned char *buffer, size_t capacity, size_t *file_length);

/* The symbol drawn dot for dot, for a caller that draws it itself: *height rows of *stride bytes from the top, each
   row's first dot in the most significant bit of its first byte, a set bit white and a clear bit black (as PNG's
   1-bit grey). *bits is the caller's, released by bt_free. */
BT_API bt_status bt_symbol_bitmap(const bt_symbol *symbol, unsigned char **bits, int *width, int *height,
                                  size_t *stride);

/* ---- Customer barcode data and address labels ---- */

/* The customer barcode data of an address, as barcode-encode --addresses writes it: the postal code's 7 digits and
   the address number part, "10000131-3-2-503". postal_code with or without its hyphen, in half- or full-width
   digits. On BT_OK *data is the caller's, NUL-terminated, released by bt_free, and *length its length. */
BT_API bt_status bt_customer_data(const char *postal_code, size_t postal_code_length, const char *address,
                                  size_t address_length, char **data, size_t *length);

/* A UTF-8 text of length bytes; a NULL text with length 0 is empty. */
typedef struct bt_text
{
    const char *text;
    size_t length;
} bt_text;

/* What one label says. The library only reads it, during the call. */
typedef struct bt_label
{
    /* As printed after 〒, such as "105-0011". */
    bt_text postal_code;
    /* The address, each of address_line_count texts on its own line or lines. */
    const bt_text *address_lines;
    size_t address_line_count;
    bt_text company;
    /* Printed with 様 after it. */
    bt_text name;
    /* The customer barcode's data, as bt_customer_data gives it; no barcode when empty. */
    bt_text customer_data;
} bt_label;

/* A sheet of labels, lengths in millimetres from the paper's top left corner. */
typedef struct bt_sheet
{
    double paper_width;
    double paper_height;
    double label_width;
    double label_height;
    int columns;
    int rows;
    /* The first label's top left corner when has_origin is non-zero, else the grid is centred on the paper. */
    int has_origin;
    double origin_x;
    double origin_y;
    /* From one label's corner to the next one's when has_pitch is non-zero, else the label's size. */
    int has_pitch;
    double pitch_x;
    double pitch_y;
} bt_sheet;

typedef enum bt_face { BT_FACE_GOTHIC = 0, BT_FACE_MINCHO = 1 } bt_face;

typedef struct bt_label_options
{
    bt_face face;
    /* The customer barcode's size, 8 to 11.5 point. */
    double point;
    /* The printer's resolution, on whose dots the bars are placed. */
    int dpi;
    /* The labels' edges drawn in grey when non-zero. */
    int outline;
    /* Labels of the first sheet left empty, already used. */
    int skip;
} bt_label_options;

/* barcode-encode's defaults: A4, 12 labels of 86.4 x 42.3 mm in 2 columns and 6 rows, centred, edge to edge; IPA
   Gothic, 10 point, 600 dpi, no outline, none skipped. */
BT_API void bt_sheet_default(bt_sheet *sheet);
BT_API void bt_label_options_default(bt_label_options *options);

/* The labels on as many sheets as they need, as one PDF. A label is printed only as it says: one whose text fits
   only below 6 point, or that has a character the face lacks (which would print as an empty box), is refused with
   BT_BAD_DATA, "label 3: the labels' face has no 😀 (U+1F600)", counting labels from 1, and no PDF is made. On BT_OK
   *bytes is the caller's, released by bt_free, and *length its size. */
BT_API bt_status bt_labels_pdf(const bt_label *labels, size_t count, const bt_sheet *sheet,
                               const bt_label_options *options, unsigned char **bytes, size_t *length);

/* ---- Files ---- */

/* Writes length bytes to the file at path (NUL-terminated), whole or not at all, as barcode-encode -o writes: a
   file already there is replaced only once the new one is complete, so a full disk or an error half-way leaves it
   as it was and no partial file. BT_IO, with the reason, when it cannot. */
BT_API bt_status bt_write_file(const char *path, const unsigned char *bytes, size_t length);

#ifdef __cplusplus
}
#endif

#endif
