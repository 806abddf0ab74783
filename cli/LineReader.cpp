// Reading a batch's lines. Input is read a megabyte at a time and lines are copied out of the block, so that a
// million short lines cost a million copies and a few reads, not a million reads.
#include "cli/LineReader.h"

#include "cli/Interrupt.h"

#include <cerrno>
#include <cstring>

namespace cli {
namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 20;
constexpr std::size_t CHUNK_TEXT_BYTES = 1 << 20;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

} // namespace

LineReader::LineReader(std::FILE *in) : in_(in), block_(BLOCK_SIZE) {}

bool LineReader::Fill()
{
    if (readError_ != 0 || std::feof(in_) != 0) {
        return false;
    }
    consumed_ += static_cast<long long>(end_);
    position_ = 0;
    end_ = 0;
    const InterruptibleRead read;
    if (read.Stopped()) {
        return false;
    }
    end_ = std::fread(block_.data(), 1, block_.size(), in_);
    if (std::ferror(in_) != 0 && !(errno == EINTR && read.Stopped())) {
        readError_ = errno != 0 ? errno : EIO;
    }
    if (!started_) {
        started_ = true;
        if (std::string_view(block_.data(), end_).substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
            position_ = BYTE_ORDER_MARK.size();
        }
    }
    return position_ < end_;
}

// Appends the next line to text. Past MAX_LINE_BYTES the rest of the line is read and thrown away, and text is
// left as it was.
LineReader::LineEnd LineReader::NextLine(std::string &text)
{
    const std::size_t start = text.size();
    bool any = false;
    bool tooLong = false;
    while (position_ < end_ || Fill()) {
        any = true;
        const char *from = block_.data() + position_;
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', end_ - position_));
        const std::size_t size = lf != nullptr ? static_cast<std::size_t>(lf - from) : end_ - position_;
        position_ += size + (lf != nullptr ? 1 : 0);
        // One byte more than the limit may be a CR that is not part of the line.
        tooLong = tooLong || text.size() - start + size > MAX_LINE_BYTES + 1;
        if (!tooLong) {
            text.append(from, size);
        }
        if (lf != nullptr) {
            break;
        }
    }
    if (!any) {
        return LineEnd::None;
    }
    if (!tooLong && text.size() > start && text.back() == '\r') {
        text.pop_back();
    }
    if (tooLong || text.size() - start > MAX_LINE_BYTES) {
        text.resize(start);
        return LineEnd::TooLong;
    }
    return LineEnd::Line;
}

bool LineReader::Next(LineChunk &chunk, std::size_t maxLines)
{
    chunk.firstNumber = nextNumber_;
    chunk.text.clear();
    chunk.lines.clear();
    while (chunk.lines.size() < maxLines && chunk.text.size() < CHUNK_TEXT_BYTES) {
        const std::size_t offset = chunk.text.size();
        const LineEnd end = NextLine(chunk.text);
        if (end == LineEnd::None) {
            break;
        }
        chunk.lines.push_back({offset, chunk.text.size() - offset, end == LineEnd::TooLong});
    }
    nextNumber_ += static_cast<long long>(chunk.lines.size());
    chunk.inputEnd = consumed_ + static_cast<long long>(position_);
    return !chunk.lines.empty();
}

} // namespace cli
