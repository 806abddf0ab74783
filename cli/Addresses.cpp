// An address list's rows, read by the address library one at a time, each handed to where its barcode goes as it is
// read: a data line, an image file, or a label; so that memory holds the file and one row whatever the number of
// rows.
#include "cli/Addresses.h"

#include "cli/Encode.h"
#include "cli/Interrupt.h"
#include "symbols/FileWriter.h"

#include "address/address_list.h"
#include "programs/Request.h"
#include "symbols/symbols.h"

#include "print/print.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cli {
namespace {

// Output goes to the system in pieces of about this size; the errors of the same rows go with it.
constexpr std::size_t FLUSH_BYTES = std::size_t(1) << 16;
// The exit status of a run a signal stopped is this plus the signal's number, as a shell reports a killed program.
constexpr int SIGNAL_STATUS_BASE = 128;

using barcode::address::ListRow;

// Standard output and standard error of the rows, written a piece at a time in row order.
class RowOutput
{
public:
    RowOutput(std::FILE *out, std::FILE *err) : out_(out), err_(err) {}

    // Adds a row's data line, and its error; false once standard output cannot be written.
    bool AddLine(const ListRow &row)
    {
        // An empty line stands for a failed row, so that output line n still answers data row n.
        text_ += row.data;
        text_ += '\n';
        Done(row.line, row.failure);
        return Written();
    }

    // A row done without a data line: its failure, or nothing when empty.
    bool Done(long long line, const std::string &failure)
    {
        if (!failure.empty()) {
            Note(line, failure);
            ++failed_;
        }
        lastLine_ = line;
        ++rows_;
        return Written();
    }

    // A message about a row that did not fail.
    void Note(long long line, const std::string &message)
    {
        errors_ += "line " + std::to_string(line) + ": " + message + "\n";
    }

    // What a run a signal stopped left unwritten, said with the interruption.
    void Unwritten(std::string what) { unwritten_ = std::move(what); }

    // A failure of the whole run after its rows, such as the label sheet that could not be written.
    void Fail(const std::string &message)
    {
        errors_ += message + "\n";
        failedRun_ = true;
    }

    // Writes the closing messages; the exit status: 128 + the signal when one stopped the rows.
    int Finish()
    {
        Flush();
        const int interruption = Interruption();
        if (writeError_ != 0) {
            std::fprintf(err_, "cannot write standard output: %s\n", std::strerror(writeError_));
        } else if (interruption != 0 && rows_ == 0) {
            std::fprintf(err_, "interrupted by %s before the first row\n", SignalName(interruption));
        } else if (interruption != 0 && !unwritten_.empty()) {
            std::fprintf(err_, "interrupted by %s after line %lld; %s\n", SignalName(interruption), lastLine_,
                         unwritten_.c_str());
        } else if (interruption != 0) {
            std::fprintf(err_, "interrupted by %s; the rows up to line %lld are done\n", SignalName(interruption),
                         lastLine_);
        }
        if (failed_ > 0) {
            std::fprintf(err_, "%lld row(s) failed\n", failed_);
        }
        if (interruption != 0) {
            return SIGNAL_STATUS_BASE + interruption;
        }
        return writeError_ == 0 && failed_ == 0 && !failedRun_ ? 0 : 1;
    }

private:
    bool Written() { return (text_.size() < FLUSH_BYTES && errors_.size() < FLUSH_BYTES) || Flush(); }

    bool Flush()
    {
        if (writeError_ == 0 && !text_.empty()) {
            writeError_ = barcode::symbols::WriteStream(out_, text_);
        }
        std::fwrite(errors_.data(), 1, errors_.size(), err_);
        text_.clear();
        errors_.clear();
        return writeError_ == 0;
    }

    std::FILE *out_;
    std::FILE *err_;
    std::string text_;
    std::string errors_;
    long long rows_ = 0;
    long long failed_ = 0;
    long long lastLine_ = 0;
    bool failedRun_ = false;
    int writeError_ = 0;
    std::string unwritten_;
};

// The postal code as a label prints it: the extracted data's seven digits as NNN-NNNN, or as the row gave it when
// its data could not be made.
std::string PrintedPostalCode(const ListRow &row)
{
    constexpr std::size_t POSTAL_DIGITS = 7;
    constexpr std::size_t HYPHEN_AT = 3;
    if (row.data.size() < POSTAL_DIGITS) {
        return row.postalCode;
    }
    return row.data.substr(0, HYPHEN_AT) + "-" + row.data.substr(HYPHEN_AT, POSTAL_DIGITS - HYPHEN_AT);
}

// A label's text is shrunk below this part of its size only for an address far longer than a label holds: the
// row is named, so that its label is looked at before it is stuck on.
constexpr double SHRINK_NOTED = 0.6;

// The rows as address labels: each row a label, with its customer barcode when it has one, laid out on sheets and
// written page by page as the rows are read, under a temporary name that is renamed to -o once the last page is
// written. Memory holds the page being filled.
class LabelSheets
{
public:
    explicit LabelSheets(const Options &options) : options_(options) {}

    // The row's label; the failure to report with it, or empty.
    std::string Add(const ListRow &row, RowOutput &output)
    {
        if (!row.read) {
            return row.failure + "; the row has no label";
        }
        barcode::print::AddressLabel label{
            PrintedPostalCode(row), {row.address, row.address2}, row.company, row.name, {}};
        std::string failure = row.failure;
        if (failure.empty()) {
            try {
                label.customerElements = programs::EncodeRequest(static_cast<int>(programs::Symbology::Customer),
                                                                 programs::Request{row.data, false, {}, {}});
            } catch (const std::exception &error) {
                failure = error.what();
            }
        }
        const barcode::print::LabelLayout layout = barcode::print::LayOutLabel(
            options_.sheet, label, static_cast<std::size_t>(options_.labelOptions.skip) + labels_,
            options_.labelOptions);
        if (const std::string unprintable = barcode::symbols::UnprintableLabel(layout); !unprintable.empty()) {
            return unprintable + "; the row has no label";
        }
        if (layout.textScale < SHRINK_NOTED) {
            output.Note(row.line, "the label's text is shrunk to " +
                                      std::to_string(std::lround(layout.textScale * 100)) + "% of its size to fit");
        }
        Pdf().Add(layout);
        ++labels_;
        return failure.empty() ? failure : failure + "; its label has no barcode";
    }

    // The last page and the file put in place at -o; the failure, or empty.
    std::string Write()
    {
        if (labels_ == 0) {
            return "no label to lay out: '" + *options_.output + "' is not written";
        }
        try {
            pdf_->Finish();
        } catch (const std::exception &error) {
            return "cannot lay out the labels: " + std::string(error.what());
        }
        return file_->Commit();
    }

    // Whether the file cannot be written, so that the rows stop at once and Write says why.
    bool Failed() const { return file_ && file_->Failed(); }

    // What a run stopped before Write says of the file.
    std::string Unwritten() const
    {
        return barcode::symbols::IsStandardOutput(*options_.output)
                   ? "the PDF on standard output is cut short"
                   : "'" + *options_.output + "' is not written, and a file of that name is left as it was";
    }

private:
    // The file and its writer, begun with the first label: a list without one touches nothing.
    barcode::print::LabelsPdfWriter &Pdf()
    {
        if (!pdf_) {
            file_.emplace(*options_.output);
            pdf_.emplace(options_.sheet, options_.labelOptions,
                         [this](std::string_view bytes) { file_->Write(bytes); });
        }
        return *pdf_;
    }

    const Options &options_;
    std::size_t labels_ = 0;
    // Declared before the writer that writes to it, so that it outlives it.
    std::optional<barcode::symbols::FileStream> file_;
    std::optional<barcode::print::LabelsPdfWriter> pdf_;
};

// One row handed to where its barcode goes: a data line, an image file, or a label.
bool HandRow(const Options &options, const ListRow &row, RowOutput &output, std::optional<LabelSheets> &sheets)
{
    if (sheets) {
        return output.Done(row.line, sheets->Add(row, output)) && !sheets->Failed();
    }
    if (!options.output) {
        return output.AddLine(row);
    }
    return output.Done(row.line, row.failure.empty()
                                     ? EncodeToFile(options, row.data, FileNameOf(*options.output, row.line))
                                     : row.failure);
}

// The list of --addresses, its file read and its columns found; empty once err says why it cannot be read. Raises
// UsageError for columns the options or the header must mend.
std::optional<barcode::address::AddressList> OpenList(const Options &options, std::FILE *err)
{
    const barcode::address::ListOptions listOptions{options.encoding, options.header, options.postalColumn,
                                                    options.addressColumn};
    try {
        return barcode::address::AddressList(barcode::address::ReadAddressFile(*options.addresses), *options.addresses,
                                             listOptions);
    } catch (const barcode::address::ColumnError &error) {
        throw UsageError(error.what());
    } catch (const barcode::address::ListError &error) {
        std::fprintf(err, "%s\n", error.what());
        return std::nullopt;
    }
}

} // namespace

int EncodeAddresses(const Options &options, std::FILE *out, std::FILE *err)
{
    std::optional<barcode::address::AddressList> list = OpenList(options, err);
    if (!list) {
        return 1;
    }
    RowOutput output(out, err);
    std::optional<LabelSheets> sheets;
    if (options.labels) {
        sheets.emplace(options);
    }
    ListRow row;
    while (Interruption() == 0 && list->Next(row)) {
        if (!HandRow(options, row, output, sheets)) {
            break;
        }
    }
    if (sheets && Interruption() != 0) {
        output.Unwritten(sheets->Unwritten());
    } else if (sheets) {
        if (const std::string failure = sheets->Write(); !failure.empty()) {
            output.Fail(failure);
        }
    }
    return output.Finish();
}

} // namespace cli
