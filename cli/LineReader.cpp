// Reading a batch's lines. Input is read a megabyte at a time and lines are copied out of the block, so that a
// million short lines cost a million copies and a few reads, not a million reads.
#include "cli/LineReader.h"

#include "cli/Interrupt.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace cli {
namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 20;
constexpr std::size_t CHUNK_TEXT_BYTES = 1 << 20;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

unsigned char ByteAt(std::string_view text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when none starts there. The bounds of
// the second byte follow Unicode's table of well-formed sequences: they leave out overlong forms (C0, C1, E0 80 to
// 9F, F0 80 to 8F), the surrogates (ED A0 to BF) and everything past U+10FFFF (F4 90 on, F5 to FF).
std::size_t SequenceLength(std::string_view text)
{
    const unsigned char lead = ByteAt(text, 0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 2;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else if (lead < 0xC2 || lead > 0xDF) {
        return 0;
    }
    if (text.size() < length || ByteAt(text, 1) < low || ByteAt(text, 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((ByteAt(text, i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// True when no byte of text is NUL or above 0x7F: nearly every line of a batch, so it is looked at eight bytes at a
// time. A byte above 0x7F has its high bit set; a zero byte, and only a zero byte, sets it in (word - ONES) & ~word.
bool IsPlainAscii(std::string_view text)
{
    constexpr std::uint64_t ONES = 0x0101010101010101;
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (((word | ((word - ONES) & ~word)) & HIGH_BITS) != 0) {
            return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (ByteAt(text, i) == 0 || ByteAt(text, i) >= 0x80) {
            return false;
        }
    }
    return true;
}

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

std::size_t LineFaultAt(std::string_view line)
{
    if (IsPlainAscii(line)) {
        return std::string_view::npos;
    }
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = line[i] == '\0' ? 0 : SequenceLength(line.substr(i));
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

std::string LineFault(std::string_view line)
{
    const std::size_t at = LineFaultAt(line);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string byte = " (byte " + std::to_string(at + 1) + ")";
    return line[at] == '\0' ? "holds a NUL byte" + byte : "not valid UTF-8" + byte;
}

} // namespace cli
