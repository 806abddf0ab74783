// The lines of a batch, read from a stream in large blocks and handed out in chunks, each a piece of work that one
// thread encodes alone. What is read is only split into lines here; whether a line can be encoded is decided per
// line, so that a bad line fails alone.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The longest line taken, in bytes without its line end: more than a command-line argument can hold (128 KiB on
// Linux), so that any DATA that works alone works in a batch too. A longer line is skipped as it is read, so
// that even a line of gigabytes costs no memory.
constexpr std::size_t MAX_LINE_BYTES = 1 << 20;

// Consecutive lines, numbered from firstNumber, their texts back to back in one buffer.
struct LineChunk
{
    struct Line
    {
        std::size_t offset;
        std::size_t size;
        bool tooLong;
    };

    long long firstNumber = 1;
    std::string text;
    std::vector<Line> lines;
    // Bytes of input read up to the end of the chunk's last line, the byte order mark included.
    long long inputEnd = 0;

    std::string_view TextOf(const Line &line) const { return std::string_view(text).substr(line.offset, line.size); }
};

// Splits in into lines: a line ends at LF, and a CR before the LF is dropped; text after the last LF is a line too,
// and an empty stream has none. A UTF-8 byte order mark at the very start is not part of the first line. A signal
// that asks the tool to stop ends the input, a read that waits for more included.
class LineReader
{
public:
    explicit LineReader(std::FILE *in);

    // Fills chunk with the next lines, at most maxLines of them, and fewer once their texts reach a megabyte.
    // False when no line was left.
    bool Next(LineChunk &chunk, std::size_t maxLines);

    // The errno of a failed read, or 0. Reading stops at the first failure, as at the end of the input.
    int ReadError() const { return readError_; }

private:
    enum class LineEnd { Line, TooLong, None };

    LineEnd NextLine(std::string &text);
    bool Fill();

    std::FILE *in_;
    std::vector<char> block_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    long long consumed_ = 0;
    long long nextNumber_ = 1;
    bool started_ = false;
    int readError_ = 0;
};

} // namespace cli
