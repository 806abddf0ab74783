// Encoding for the command line through the rendering layer's request, text conversion and drawing, the ones the
// window uses, so that the tool gives what the window gives. Batch lines are read and written in large blocks:
// element-string output is bound by the encoders, not by the streams.
#include "cli/Encode.h"

#include "render/ImageFile.h"
#include "render/ReportText.h"
#include "render/Request.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {
namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 20;

// An element string, or the message that says why there is none.
struct Encoded
{
    std::string elements;
    std::string failure;
};

Encoded Encode(const Options &options, std::string_view data)
{
    try {
        const render::Request request{std::string(data), options.check, options.start, options.stop};
        std::string elements = render::EncodeRequest(options.symbology, request);
        if (elements.empty()) {
            return {{}, "refused: " + options.typeName + " cannot encode this input"};
        }
        return {std::move(elements), {}};
    } catch (const std::exception &error) {
        // The window's error box text, word for word.
        return {{}, render::ReportText(error.what())};
    }
}

// Writes data to path, used as given. A file left incomplete is removed.
std::string WriteFile(const std::string &path, const QByteArray &data)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return "cannot write '" + path + "': " + std::strerror(errno);
    }
    const bool written = std::fwrite(data.constData(), 1, static_cast<std::size_t>(data.size()), file) ==
                         static_cast<std::size_t>(data.size());
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        return {};
    }
    const int error = written ? errno : writeError;
    std::remove(path.c_str());
    return "cannot write '" + path + "': " + std::strerror(error);
}

// The image file of elements at path; the failure message, or empty when written.
std::string WriteImage(const Options &options, const std::string &elements, const std::string &path)
{
    try {
        const render::Symbol symbol{elements, render::ReadingOf(options.symbology), options.magnification};
        const render::Layout layout =
            options.picture ? render::PictureLayout(symbol.reading)
                            : render::SizedLayout(symbol, options.height.value_or(render::DEFAULT_BAR_HEIGHT));
        return WriteFile(path, render::ImageFile(symbol, layout, options.format));
    } catch (const std::exception &error) {
        return "cannot draw '" + path + "': " + error.what();
    }
}

// The pattern with every {n} replaced by the line number.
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

// Standard output in large blocks: one write call per megabyte, not per line.
class BlockWriter
{
public:
    explicit BlockWriter(std::FILE *out) : out_(out) { buffer_.reserve(BLOCK_SIZE + BLOCK_SIZE / 4); }

    void Line(std::string_view text)
    {
        buffer_ += text;
        buffer_ += '\n';
        if (buffer_.size() >= BLOCK_SIZE) {
            Flush();
        }
    }

    // False once a write has failed.
    bool Flush()
    {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
            failed_ = true;
        }
        buffer_.clear();
        return !failed_ && std::fflush(out_) == 0;
    }

private:
    std::FILE *out_;
    std::string buffer_;
    bool failed_ = false;
};

using LineHandler = std::function<void(long long number, std::string_view text)>;

// Hands every line of in to handle, numbered from 1, without its LF and without a CR before it. Text after the
// last LF is a line too; an empty stream has none. False when in could not be read.
bool ForEachLine(std::FILE *in, const LineHandler &handle)
{
    std::vector<char> block(BLOCK_SIZE);
    std::string partial;
    long long number = 0;
    const auto deliver = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        handle(++number, line);
    };
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) {
        std::string_view rest(block.data(), got);
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            if (partial.empty()) {
                deliver(rest.substr(0, end));
            } else {
                partial.append(rest.substr(0, end));
                deliver(partial);
                partial.clear();
            }
            rest.remove_prefix(end + 1);
        }
        partial.append(rest);
    }
    if (!partial.empty()) {
        deliver(partial);
    }
    return std::ferror(in) == 0;
}

} // namespace

int EncodeOne(const Options &options, std::FILE *out, std::FILE *err)
{
    const Encoded encoded = Encode(options, options.data);
    std::string failure = encoded.failure;
    if (failure.empty() && options.output) {
        failure = WriteImage(options, encoded.elements, *options.output);
    } else if (failure.empty()) {
        std::fprintf(out, "%s\n", encoded.elements.c_str());
        if (std::fflush(out) != 0) {
            failure = std::string("cannot write standard output: ") + std::strerror(errno);
        }
    }
    if (failure.empty()) {
        return 0;
    }
    std::fprintf(err, "%s\n", failure.c_str());
    return 1;
}

int EncodeBatch(const Options &options, std::FILE *in, std::FILE *out, std::FILE *err)
{
    BlockWriter writer(out);
    long long failedLines = 0;
    const bool read = ForEachLine(in, [&](long long number, std::string_view line) {
        const Encoded encoded = Encode(options, line);
        std::string failure = encoded.failure;
        if (failure.empty() && options.output) {
            failure = WriteImage(options, encoded.elements, FileNameOf(*options.output, number));
        } else if (!options.output) {
            // An empty line stands for a failed one, so that output line n still answers input line n.
            writer.Line(encoded.elements);
        }
        if (!failure.empty()) {
            ++failedLines;
            std::fprintf(err, "line %lld: %s\n", number, failure.c_str());
        }
    });
    const bool written = writer.Flush();
    if (!read) {
        std::fprintf(err, "cannot read standard input: %s\n", std::strerror(errno));
    }
    if (!written) {
        std::fprintf(err, "cannot write standard output: %s\n", std::strerror(errno));
    }
    if (failedLines > 0) {
        std::fprintf(err, "%lld line(s) failed\n", failedLines);
    }
    return read && written && failedLines == 0 ? 0 : 1;
}

} // namespace cli
