// Encoding for the command line through the programs' request, text conversion and drawing, the ones the
// window uses, so that the tool gives what the window gives. A batch is read in large blocks, split into chunks of
// lines and encoded on -j threads; what each chunk gives is written in input order.
#include "cli/Encode.h"

#include "cli/Batch.h"
#include "cli/Export.h"
#include "cli/Forms.h"
#include "cli/Interrupt.h"
#include "cli/LineReader.h"
#include "cli/Progress.h"
#include "symbols/FileWriter.h"

#include "address/Characters.h"
#include "gs1/gs1.h"
#include "programs/ReportText.h"
#include "programs/Request.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace cli {
namespace {

// Lines per chunk of work. An element string takes well under a microsecond, so its chunks are large enough that
// handing them out costs nothing beside the encoding; an image file takes tens of microseconds, so its chunks are
// small enough that -j threads share even a short batch.
constexpr std::size_t ELEMENT_LINES_PER_CHUNK = 4096;
constexpr std::size_t IMAGE_LINES_PER_CHUNK = 8;

// The exit status of a run a signal stopped is this plus the signal's number, as a shell reports a killed program.
constexpr int SIGNAL_STATUS_BASE = 128;

// The data as the encoder is given it: a numeric type's full-width digits and signs folded to ASCII, so that
// nothing typed is lost on the way.
std::string EncoderData(const Options &options, std::string_view data)
{
    return barcode::symbols::EncoderData({static_cast<barcode::symbols::Symbology>(options.symbology), options.form},
                                         data);
}

// An element string, or the message that says why there is none; for a form, its whole symbol too.
struct Encoded
{
    // The data the symbol is made of, after EncoderData.
    std::string data;
    std::string elements;
    std::string failure;
    std::optional<FormSymbol> form;

    // What is written for it without -o.
    std::string Line() const { return form ? ElementLine(*form) : elements; }
};

Encoded EncodeByForm(const Options &options, std::string data)
{
    try {
        FormSymbol symbol = EncodeForm(options, data);
        std::string elements = symbol.elements;
        return {std::move(data), std::move(elements), {}, std::move(symbol)};
    } catch (const barcode::gs1::Gs1Error &error) {
        return {{}, {}, error.what(), {}};
    } catch (const std::exception &error) {
        return {{}, {}, programs::ReportText(error.what()), {}};
    }
}

Encoded Encode(const Options &options, std::string_view typed)
{
    std::string data = EncoderData(options, typed);
    if (TakesForm(options, data)) {
        return EncodeByForm(options, std::move(data));
    }
    try {
        const programs::Request request{data, options.check, options.start, options.stop};
        std::string elements = programs::EncodeRequest(options.symbology, request);
        if (elements.empty()) {
            return {{}, {}, "refused: " + options.typeName + " cannot encode this input", {}};
        }
        return {std::move(data), std::move(elements), {}, {}};
    } catch (const std::exception &error) {
        // The window's error box text, word for word.
        return {{}, {}, programs::ReportText(error.what()), {}};
    }
}

// The image file of what was encoded from data, for path; or the message that says why it cannot be drawn.
struct Drawn
{
    std::string file;
    std::string failure;
};

Drawn DrawImage(const Options &options, const Encoded &encoded, const std::string &path)
{
    try {
        return {ImageFileOf(options, encoded.elements, encoded.data, encoded.form ? &*encoded.form : nullptr), {}};
    } catch (const std::exception &error) {
        return {{}, "cannot draw '" + path + "': " + error.what()};
    }
}

// The image file of what was encoded, at path; the failure message, or empty when written.
std::string WriteImage(const Options &options, const Encoded &encoded, const std::string &path)
{
    const Drawn drawn = DrawImage(options, encoded, path);
    return drawn.failure.empty() ? barcode::symbols::WriteFileWhole(path, drawn.file) : drawn.failure;
}

// Why a line is not even tried, or empty: too long to have been kept, a NUL, bytes that are not UTF-8.
std::string RefusedLine(const LineChunk &chunk, const LineChunk::Line &line)
{
    if (line.tooLong) {
        return "longer than " + std::to_string(MAX_LINE_BYTES) + " bytes, the longest line a batch takes";
    }
    return barcode::address::TextFault(chunk.TextOf(line));
}

// One line of a batch: its element string, or an empty line when it fails, appended to out; or its image file
// written. The failure message, or empty.
std::string EncodeLine(const Options &options, const LineChunk &chunk, const LineChunk::Line &line, long long number,
                       std::string &out)
{
    const std::string_view text = chunk.TextOf(line);
    std::string refused = RefusedLine(chunk, line);
    const Encoded encoded = refused.empty() ? Encode(options, text) : Encoded{{}, {}, std::move(refused), {}};
    if (!options.output) {
        // An empty line stands for a failed one, so that output line n still answers input line n.
        out += encoded.Line();
        out += '\n';
        return encoded.failure;
    }
    if (!encoded.failure.empty()) {
        return encoded.failure;
    }
    return WriteImage(options, encoded, FileNameOf(*options.output, number));
}

// The chunk's lines up to the end, or up to an interruption: the line in progress is finished, so that its file is
// whole, and the chunk is handed on cut short.
void EncodeChunk(const Options &options, const LineChunk &chunk, ChunkResult &result)
{
    result.inputEnd = chunk.inputEnd;
    long long number = chunk.firstNumber;
    for (const LineChunk::Line &line : chunk.lines) {
        if (Interruption() != 0) {
            result.cut = true;
            return;
        }
        const std::string failure = EncodeLine(options, chunk, line, number, result.out);
        if (!failure.empty()) {
            ++result.failed;
            result.errors += "line " + std::to_string(number) + ": " + failure + "\n";
        }
        ++result.lines;
        ++number;
    }
}

// Standard output and standard error of a batch, written a chunk at a time in input order, with its progress.
class BatchOutput
{
public:
    BatchOutput(std::FILE *out, std::FILE *err, long long inputSize) : out_(out), err_(err), progress_(err, inputSize)
    {
    }

    // Each chunk's output is flushed as it is handed on, so that the lines counted as done are the lines written.
    void Chunk(const ChunkResult &result)
    {
        if (writeError_ == 0) {
            writeError_ = barcode::symbols::WriteStream(out_, result.out);
        }
        if (!result.errors.empty()) {
            progress_.Clear();
            std::fwrite(result.errors.data(), 1, result.errors.size(), err_);
        }
        lines_ += result.lines;
        failedLines_ += result.failed;
        progress_.Update(lines_, failedLines_, result.inputEnd);
    }

    // Writes the batch's closing messages; the exit status: 128 + the signal when one stopped it.
    int Finish(int readError, const std::string &stopped)
    {
        progress_.Clear();
        const int interruption = Interruption();
        if (readError != 0) {
            std::fprintf(err_, "cannot read standard input: %s\n", std::strerror(readError));
        }
        if (writeError_ != 0) {
            std::fprintf(err_, "cannot write standard output: %s\n", std::strerror(writeError_));
        }
        if (!stopped.empty()) {
            std::fprintf(err_, "the batch stopped after line %lld: %s\n", lines_, stopped.c_str());
        } else if (interruption != 0) {
            if (lines_ == 0) {
                std::fprintf(err_, "the batch was interrupted by %s before its first line\n", SignalName(interruption));
            } else {
                std::fprintf(err_, "the batch was interrupted by %s; lines 1 to %lld are done\n",
                             SignalName(interruption), lines_);
            }
        }
        if (failedLines_ > 0) {
            std::fprintf(err_, "%lld line(s) failed\n", failedLines_);
        }
        if (interruption != 0) {
            return SIGNAL_STATUS_BASE + interruption;
        }
        return readError == 0 && writeError_ == 0 && stopped.empty() && failedLines_ == 0 ? 0 : 1;
    }

private:
    std::FILE *out_;
    std::FILE *err_;
    Progress progress_;
    long long lines_ = 0;
    long long failedLines_ = 0;
    int writeError_ = 0;
};

} // namespace

std::string EncodeToFile(const Options &options, std::string_view data, const std::string &path)
{
    const Encoded encoded = Encode(options, data);
    return encoded.failure.empty() ? WriteImage(options, encoded, path) : encoded.failure;
}

std::string FileNameOf(const std::string &pattern, long long line)
{
    const std::string number = std::to_string(line);
    std::string name;
    std::size_t from = 0;
    for (std::size_t at = pattern.find("{n}"); at != std::string::npos; at = pattern.find("{n}", from)) {
        name.append(pattern, from, at - from);
        name += number;
        from = at + 3;
    }
    name.append(pattern, from);
    return name;
}

int EncodeOne(const Options &options, std::FILE *out, std::FILE *err)
{
    const Encoded encoded = Encode(options, options.data);
    if (!encoded.failure.empty()) {
        std::fprintf(err, "%s\n", encoded.failure.c_str());
        return 1;
    }
    const Drawn drawn =
        options.output ? DrawImage(options, encoded, *options.output) : Drawn{encoded.Line() + "\n", {}};
    if (!drawn.failure.empty()) {
        std::fprintf(err, "%s\n", drawn.failure.c_str());
        return 1;
    }
    // A signal while the symbol is encoded or drawn stops the tool before it writes; a write once begun is finished.
    if (Interruption() != 0) {
        std::fprintf(err, "interrupted by %s; nothing was written\n", SignalName(Interruption()));
        return SIGNAL_STATUS_BASE + Interruption();
    }
    std::string failure;
    if (options.output) {
        failure = barcode::symbols::WriteFileWhole(*options.output, drawn.file);
    } else if (const int error = barcode::symbols::WriteStream(out, drawn.file); error != 0) {
        failure = std::string("cannot write standard output: ") + std::strerror(error);
    }
    if (failure.empty()) {
        return 0;
    }
    std::fprintf(err, "%s\n", failure.c_str());
    return 1;
}

int EncodeBatch(const Options &options, std::FILE *in, std::FILE *out, std::FILE *err)
{
    LineReader reader(in);
    BatchOutput output(out, err, RemainingInput(in));
    const std::string stopped = RunBatch(
        reader, options.jobs, options.output ? IMAGE_LINES_PER_CHUNK : ELEMENT_LINES_PER_CHUNK,
        [&](const LineChunk &chunk, ChunkResult &result) { EncodeChunk(options, chunk, result); },
        [&](const ChunkResult &result) { output.Chunk(result); });
    return output.Finish(reader.ReadError(), stopped);
}

} // namespace cli
