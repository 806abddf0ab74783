// barcode-encode's command line: what the user asked for, checked against what each symbology takes.
#pragma once

#include "address/address_list.h"
#include "print/print.h"
#include "symbols/symbols.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// Bad usage: what is wrong, for standard error; the program then shows its usage and exits with status 2.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The GS1 forms that -t names beside the window's symbologies: each writes its encoder's input from the data.
using barcode::symbols::Form;

// How ITF-14's bearer bars are drawn: a frame round the symbol and its quiet zones, bars above and below, or none.
enum class Bearer { Frame, TopAndBottom, None };

// An address list's encoding and the columns chosen on the command line, as the address library reads the list.
using barcode::address::ColumnChoice;
using barcode::address::TextEncoding;

struct Options
{
    bool help = false;
    bool version = false;
    // The CB01 index of -t (for a form, its encoder's), and its name as typed.
    int symbology = -1;
    std::string typeName;
    Form form = Form::None;
    Bearer bearer = Bearer::Frame;
    // --no-requisites: GS1-128 data may lack the identifiers each needs beside it, which stand in another symbol on
    // the label.
    bool requisites = true;
    bool check = false;
    // The texts of the start and stop fields (UTF-8), the window's presets unless given.
    std::string start;
    std::string stop;
    int magnification = 2;
    // -o: a file name, or with --batch a pattern in which {n} stands for the line number.
    std::optional<std::string> output;
    barcode::print::Format format = barcode::print::Format::Png;
    // The exported symbol's size: from -m in pixels (dots) per module, or from --x-dim or --point in millimetres
    // at --dpi; the bar height from --height, in pixels after -m and in millimetres after --x-dim or --point; the
    // human-readable text unless --no-text.
    barcode::print::Options size;
    // Set when the module asked for in millimetres is not a whole number of dots: what it became, for standard
    // error.
    std::optional<std::string> sizeNote;
    bool picture = false;
    bool batch = false;
    // -j: the threads a batch is spread over.
    int jobs = 1;
    std::string data;
    // --addresses: the address list (CSV) whose rows become customer barcode data; its encoding when --encoding
    // names it, whether its first row names the columns, and the columns chosen instead of by their names.
    std::optional<std::string> addresses;
    std::optional<TextEncoding> encoding;
    bool header = true;
    std::optional<ColumnChoice> postalColumn;
    std::optional<ColumnChoice> addressColumn;
    // --labels: the rows as a sheet of address labels, in the PDF that -o names. Without it, -o names one image file
    // a row, {n} standing for the row's line number.
    bool labels = false;
    barcode::print::LabelSheet sheet;
    barcode::print::LabelOptions labelOptions;
};

// The options of args (the arguments after the program's name). Raises UsageError.
Options ParseOptions(const std::vector<std::string> &args);

// The short usage shown after a usage error, and the full text of --help.
std::string UsageText();
std::string HelpText();

} // namespace cli
