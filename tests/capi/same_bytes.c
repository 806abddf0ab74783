/* The files of a table of cases as the C interface writes them, for same_bytes.sh to hold against barcode-encode's:
   for each row NAME.png, NAME.svg, NAME.pdf, NAME.elements and NAME.note (what is said of the size) in
   OUTPUT_FOLDER, or NAME.error with the last error when an option or the data is refused. A row is tab-separated:
   the name, the type, the options of the encoding and those of the size as barcode-encode's words, and the data.
   Usage: same_bytes CASES.tsv OUTPUT_FOLDER */
#include <barcodetest/barcodetest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { LINE_BYTES = 4096, PATH_BYTES = 4096 };

static int Save(const char *folder, const char *name, const char *extension, const unsigned char *bytes, size_t length)
{
    char path[PATH_BYTES];
    snprintf(path, sizeof path, "%s/%s.%s", folder, name, extension);
    return bt_write_file(path, bytes, length) == BT_OK;
}

/* Whether an option of the size reads its millimetres: --height after --x-dim or --point. */
static int Physical(const char *words)
{
    return strstr(words, "--x-dim") != NULL || strstr(words, "--point") != NULL;
}

static bt_status BarReduction(bt_options *options, const char *value)
{
    size_t length = strlen(value);
    if (length > 2 && strcmp(value + length - 2, "mm") == 0) {
        return bt_options_set_bar_reduction_mm(options, atof(value));
    }
    return bt_options_set_bar_reduction_dots(options, atoi(value));
}

static bt_status Bearer(bt_options *options, const char *value)
{
    return bt_options_set_bearer(options, strcmp(value, "bars") == 0   ? BT_BEARER_BARS
                                          : strcmp(value, "none") == 0 ? BT_BEARER_NONE
                                                                       : BT_BEARER_FRAME);
}

/* One option and its value, as barcode-encode reads it. */
static bt_status Apply(bt_options *options, const char *name, const char *value, int physical)
{
    if (strcmp(name, "--check") == 0) {
        return bt_options_set_check(options, 1);
    } else if (strcmp(name, "--no-requisites") == 0) {
        return bt_options_set_requisites(options, 0);
    } else if (strcmp(name, "--no-text") == 0) {
        return bt_options_set_text(options, 0);
    } else if (value == NULL) {
        return BT_BAD_OPTION;
    } else if (strcmp(name, "--start") == 0) {
        return bt_options_set_start(options, value, strlen(value));
    } else if (strcmp(name, "--stop") == 0) {
        return bt_options_set_stop(options, value, strlen(value));
    } else if (strcmp(name, "-m") == 0) {
        return bt_options_set_module_dots(options, atoi(value));
    } else if (strcmp(name, "--x-dim") == 0) {
        return bt_options_set_module_mm(options, atof(value));
    } else if (strcmp(name, "--point") == 0) {
        return bt_options_set_point(options, atof(value));
    } else if (strcmp(name, "--dpi") == 0) {
        return bt_options_set_dpi(options, atoi(value));
    } else if (strcmp(name, "--height") == 0) {
        return physical ? bt_options_set_height_mm(options, atof(value))
                        : bt_options_set_height_dots(options, atoi(value));
    } else if (strcmp(name, "--ratio") == 0) {
        return bt_options_set_ratio(options, atof(value));
    } else if (strcmp(name, "--bar-reduction") == 0) {
        return BarReduction(options, value);
    } else if (strcmp(name, "--bearer") == 0) {
        return Bearer(options, value);
    }
    return BT_BAD_OPTION;
}

static int IsFlag(const char *name)
{
    return strcmp(name, "--check") == 0 || strcmp(name, "--no-requisites") == 0 || strcmp(name, "--no-text") == 0;
}

/* The words of a row's options, applied in order; words is changed. */
static int ApplyWords(bt_options *options, char *words, int physical)
{
    char *name = strtok(words, " ");
    while (name != NULL) {
        char *value = IsFlag(name) ? NULL : strtok(NULL, " ");
        if (Apply(options, name, value, physical) != BT_OK) {
            return 0;
        }
        name = strtok(NULL, " ");
    }
    return 1;
}

typedef bt_status (*Writer)(const bt_symbol *, unsigned char **, size_t *);

static int WriteRow(const char *folder, const char *name, const char *type, char *encoding, char *size,
                    const char *data)
{
    static const Writer WRITERS[] = {bt_symbol_png, bt_symbol_svg, bt_symbol_pdf};
    static const char *const EXTENSIONS[] = {"png", "svg", "pdf"};
    bt_options *options = NULL;
    bt_symbol *symbol = NULL;
    const int physical = Physical(size);
    int ok = bt_options_new(&options) == BT_OK;
    size_t i;
    if (ok && !(ApplyWords(options, encoding, 0) && ApplyWords(options, size, physical) &&
                bt_encode(type, data, strlen(data), options, &symbol) == BT_OK)) {
        const char *error = bt_last_error();
        bt_options_free(options);
        return Save(folder, name, "error", (const unsigned char *)error, strlen(error));
    }
    for (i = 0; ok && i < 3; ++i) {
        unsigned char *bytes = NULL;
        size_t length = 0;
        ok = WRITERS[i](symbol, &bytes, &length) == BT_OK && Save(folder, name, EXTENSIONS[i], bytes, length);
        bt_free(bytes);
    }
    if (ok) {
        size_t length = 0;
        const char *elements = bt_symbol_elements(symbol, &length);
        ok = Save(folder, name, "elements", (const unsigned char *)elements, length);
    }
    if (ok) {
        size_t length = 0;
        const char *note = bt_symbol_note(symbol, &length);
        ok = Save(folder, name, "note", (const unsigned char *)note, length);
    }
    if (!ok) {
        fprintf(stderr, "%s: %s\n", name, bt_last_error());
    }
    bt_symbol_free(symbol);
    bt_options_free(options);
    return ok;
}

/* The next tab-separated field of a line, or "" past its end; the line is changed. */
static char *Field(char **rest)
{
    char *field = *rest;
    char *tab = strchr(field, '\t');
    if (tab != NULL) {
        *tab = '\0';
        *rest = tab + 1;
    } else {
        *rest = field + strlen(field);
    }
    return field;
}

int main(int argc, char **argv)
{
    char line[LINE_BYTES];
    FILE *table;
    int ok = 1;
    if (argc != 3 || (table = fopen(argv[1], "r")) == NULL) {
        fprintf(stderr, "usage: same_bytes CASES.tsv OUTPUT_FOLDER\n");
        return 2;
    }
    while (fgets(line, sizeof line, table) != NULL) {
        char *rest = line;
        char *name;
        char *type;
        char *encoding;
        char *size;
        line[strcspn(line, "\n")] = '\0';
        if (line[0] == '#' || line[0] == '\0') {
            continue;
        }
        name = Field(&rest);
        type = Field(&rest);
        encoding = Field(&rest);
        size = Field(&rest);
        ok = WriteRow(argv[2], name, type, encoding, size, Field(&rest)) && ok;
    }
    fclose(table);
    return ok ? 0 : 1;
}
