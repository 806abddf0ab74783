// The PNG writer: a bitmap's rows taken as they are, and the image data compressed by a deflate encoder made for
// symbols (see ImageData).
#include "print/Png.h"

#include "print/Bitmap.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace barcode::print {
namespace {

constexpr std::array<char, 8> SIGNATURE = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
constexpr double INCHES_PER_METRE = 1 / 0.0254;
constexpr unsigned char FILTER_NONE = 0;
constexpr unsigned char PHYS_UNIT_METRE = 1;
// Compressed data is handed out in IDAT chunks of at most this size, so that no image is too large for a chunk.
constexpr std::size_t IDAT_BYTES = 1 << 16;

// IHDR of a 1-bit greyscale image: bit depth 1, colour type 0.
constexpr unsigned char BIT_DEPTH = 1;
constexpr unsigned char GREYSCALE = 0;

void AppendBigEndian(std::string &out, std::uint32_t value)
{
    const std::array<char, 4> bytes = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                                       static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes.data(), 4);
}

// A chunk: its data's length, its type, the data and the CRC of type and data.
void AppendChunk(std::string &out, const char (&type)[5], const unsigned char *data, std::size_t size)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(size));
    out.append(type, 4);
    out.append(reinterpret_cast<const char *>(data), size);
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(type), 4);
    if (size > 0) {
        // zlib takes a null pointer for "give me the starting value", which IEND's empty data would be.
        crc = crc32_z(crc, data, size);
    }
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

template <std::size_t N>
void AppendChunk(std::string &out, const char (&type)[5], const std::array<unsigned char, N> &data)
{
    AppendChunk(out, type, data.data(), data.size());
}

std::array<unsigned char, 4> BigEndian(std::uint32_t value)
{
    return {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

void AppendHeader(std::string &out, const Bitmap &bitmap)
{
    std::array<unsigned char, 13> ihdr{};
    const auto width = BigEndian(static_cast<std::uint32_t>(bitmap.Width()));
    const auto height = BigEndian(static_cast<std::uint32_t>(bitmap.Height()));
    std::copy(width.begin(), width.end(), ihdr.begin());
    std::copy(height.begin(), height.end(), ihdr.begin() + 4);
    ihdr[8] = BIT_DEPTH;
    ihdr[9] = GREYSCALE;
    // Compression, filter method and interlace: deflate, adaptive filtering, none.
    AppendChunk(out, "IHDR", ihdr);
}

void AppendResolution(std::string &out, int dotsPerMetre)
{
    std::array<unsigned char, 9> phys{};
    const auto dots = BigEndian(static_cast<std::uint32_t>(dotsPerMetre));
    std::copy(dots.begin(), dots.end(), phys.begin());
    std::copy(dots.begin(), dots.end(), phys.begin() + 4);
    phys[8] = PHYS_UNIT_METRE;
    AppendChunk(out, "pHYs", phys);
}

// --- The image data: a zlib stream (RFC 1950) of one deflate block (RFC 1951) with the fixed Huffman codes ---

// Deflate, a 32 KiB window, no preset dictionary, and the check bits that make the pair a multiple of 31.
constexpr std::array<unsigned char, 2> ZLIB_HEADER = {0x78, 0x01};
constexpr std::size_t MIN_MATCH = 3;
constexpr std::size_t MAX_MATCH = 258;
constexpr std::size_t MAX_DISTANCE = 32768;
constexpr int END_OF_BLOCK = 256;
// Rows are compressed a segment at a time, so that a large image is not held a second time, whole, as bytes.
constexpr std::size_t SEGMENT_BYTES = 1 << 16;

// A Huffman code as it goes into the stream: deflate packs bits least significant first but sends a code's most
// significant bit first, so the code is stored reversed.
struct HuffmanCode
{
    std::uint16_t bits;
    std::uint8_t length;
};

constexpr std::uint16_t Reversed(unsigned value, int length)
{
    unsigned reversed = 0;
    for (int i = 0; i < length; ++i) {
        reversed = reversed << 1 | (value >> i & 1);
    }
    return static_cast<std::uint16_t>(reversed);
}

// The fixed literal/length code, RFC 1951 3.2.6: symbols 0 to 143 are 8 bits from 00110000, 144 to 255 are 9 bits
// from 110010000, 256 to 279 are 7 bits from 0000000, 280 to 287 are 8 bits from 11000000.
constexpr std::array<HuffmanCode, 288> FIXED_CODES = [] {
    std::array<HuffmanCode, 288> codes{};
    for (unsigned symbol = 0; symbol < codes.size(); ++symbol) {
        if (symbol < 144) {
            codes[symbol] = {Reversed(0x30 + symbol, 8), 8};
        } else if (symbol < 256) {
            codes[symbol] = {Reversed(0x190 + symbol - 144, 9), 9};
        } else if (symbol < 280) {
            codes[symbol] = {Reversed(symbol - 256, 7), 7};
        } else {
            codes[symbol] = {Reversed(0xC0 + symbol - 280, 8), 8};
        }
    }
    return codes;
}();

// RFC 1951 3.2.5: the shortest length of each length code 257 to 285 and its extra bits, and the shortest distance of
// each distance code 0 to 29 and its extra bits. A distance code is 5 bits in the fixed code.
constexpr std::array<std::uint16_t, 29> LENGTH_BASES = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LENGTH_EXTRA_BITS = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> DISTANCE_BASES = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DISTANCE_EXTRA_BITS = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int FIRST_LENGTH_CODE = 257;
constexpr int DISTANCE_CODE_BITS = 5;
static_assert(LENGTH_BASES.size() == LENGTH_EXTRA_BITS.size() && LENGTH_BASES.back() == MAX_MATCH);
static_assert(DISTANCE_BASES.size() == DISTANCE_EXTRA_BITS.size());

// The code whose range holds value: the last base not above it.
template <std::size_t N> constexpr std::size_t CodeFor(const std::array<std::uint16_t, N> &bases, std::size_t value)
{
    std::size_t code = 0;
    while (code + 1 < N && bases[code + 1] <= value) {
        ++code;
    }
    return code;
}

// The length code of every match length, looked up: a symbol's rows make hundreds of matches.
constexpr std::array<std::uint8_t, MAX_MATCH + 1> LENGTH_CODES = [] {
    std::array<std::uint8_t, MAX_MATCH + 1> codes{};
    for (std::size_t length = MIN_MATCH; length <= MAX_MATCH; ++length) {
        codes[length] = static_cast<std::uint8_t>(CodeFor(LENGTH_BASES, length));
    }
    return codes;
}();

// Bits packed least significant first, as deflate packs them.
class BitWriter
{
public:
    explicit BitWriter(std::vector<unsigned char> &out) : out_(out) {}

    // Bits go out four bytes at a time: fewer than 32 wait, and no code with its extra bits is longer than 32.
    void Put(unsigned bits, int length)
    {
        pending_ |= static_cast<std::uint64_t>(bits) << count_;
        count_ += length;
        if (count_ >= 32) {
            for (int byte = 0; byte < 4; ++byte, pending_ >>= 8) {
                out_.push_back(static_cast<unsigned char>(pending_));
            }
            count_ -= 32;
        }
    }

    void Symbol(std::size_t symbol) { Put(FIXED_CODES[symbol].bits, FIXED_CODES[symbol].length); }

    void Match(std::size_t length, std::size_t distance)
    {
        const std::size_t lengthCode = LENGTH_CODES[length];
        Symbol(FIRST_LENGTH_CODE + lengthCode);
        Put(static_cast<unsigned>(length - LENGTH_BASES[lengthCode]), LENGTH_EXTRA_BITS[lengthCode]);
        const std::size_t distanceCode = CodeFor(DISTANCE_BASES, distance);
        Put(Reversed(static_cast<unsigned>(distanceCode), DISTANCE_CODE_BITS), DISTANCE_CODE_BITS);
        Put(static_cast<unsigned>(distance - DISTANCE_BASES[distanceCode]), DISTANCE_EXTRA_BITS[distanceCode]);
    }

    // Pads the last byte with zeros.
    void Flush()
    {
        for (; count_ > 0; count_ -= 8) {
            out_.push_back(static_cast<unsigned char>(pending_));
            pending_ >>= 8;
        }
        pending_ = 0;
        count_ = 0;
    }

private:
    std::vector<unsigned char> &out_;
    std::uint64_t pending_ = 0;
    int count_ = 0;
};

// How many of the first most bytes of a and b agree, eight at a time while they do.
std::size_t SameBytes(const unsigned char *a, const unsigned char *b, std::size_t most)
{
    std::size_t same = 0;
    for (; same + sizeof(std::uint64_t) <= most; same += sizeof(std::uint64_t)) {
        std::uint64_t wordA = 0;
        std::uint64_t wordB = 0;
        std::memcpy(&wordA, a + same, sizeof wordA);
        std::memcpy(&wordB, b + same, sizeof wordB);
        if (wordA != wordB) {
            break;
        }
    }
    while (same < most && a[same] == b[same]) {
        ++same;
    }
    return same;
}

// The image data, fed a row at a time, compressed with back-references of two kinds only: to the same byte of the
// row above, and to the same byte of the pixel before (the byte before, in a 1-bit row). A symbol's rows repeat and
// its rows are runs, so these two find nearly all there is to find. zlib's general deflate, at its fastest level,
// cost five times as much on a batch of symbols and made larger files; zlib gives the checksums.
//
// Most of a symbol's rows repeat the row above, and the caller says so (SameRow): such rows are neither copied nor
// compared nor summed byte by byte, but become back-references of the longest length and their checksum is summed
// from the row's.
class ImageData
{
public:
    // rowSize counts the row's filter byte; pixelSize is the distance from a byte to the same byte of the pixel
    // before.
    ImageData(std::size_t rowSize, std::size_t pixelSize)
        : rowSize_(rowSize), pixelSize_(pixelSize), rowsReach_(rowSize <= MAX_DISTANCE), bits_(stream_)
    {
        stream_.assign(ZLIB_HEADER.begin(), ZLIB_HEADER.end());
        // The one block, so the final one, with the fixed codes (block type 1).
        bits_.Put(1, 1);
        bits_.Put(1, 2);
    }

    // A row of rowSize - 1 bytes, after its filter type.
    void Row(unsigned char filter, const unsigned char *bytes)
    {
        CompressSameRows();
        if (segment_.size() + rowSize_ > SEGMENT_BYTES && segment_.size() > history_) {
            Compress();
        }
        const std::size_t at = segment_.size();
        segment_.resize(at + rowSize_);
        segment_[at] = filter;
        std::memcpy(segment_.data() + at + 1, bytes, rowSize_ - 1);
    }

    // A row the same as the row before, filter type included. The first row has none before it.
    void SameRow()
    {
        if (!rowsReach_) {
            // Too far back to refer to: the row is given again.
            const std::vector<unsigned char> last(segment_.end() - static_cast<std::ptrdiff_t>(rowSize_),
                                                  segment_.end());
            Row(last.front(), last.data() + 1);
            return;
        }
        ++sameRows_;
    }

    // The whole zlib stream.
    std::vector<unsigned char> Finish()
    {
        CompressSameRows();
        Compress();
        bits_.Symbol(END_OF_BLOCK);
        bits_.Flush();
        for (int shift = 24; shift >= 0; shift -= 8) {
            stream_.push_back(static_cast<unsigned char>(adler_ >> shift));
        }
        return std::move(stream_);
    }

private:
    // Compresses the segment's new bytes and keeps its last row, which the next row refers to. A byte that differs
    // from the one a back-reference would start at is a literal without further looking.
    void Compress()
    {
        const unsigned char *data = segment_.data();
        adler_ = adler32_z(adler_, data + history_, segment_.size() - history_);
        for (std::size_t at = history_; at < segment_.size();) {
            const std::size_t most = std::min(MAX_MATCH, segment_.size() - at);
            std::size_t length = 0;
            std::size_t distance = rowSize_;
            if (rowsReach_ && at >= rowSize_ && data[at] == data[at - rowSize_]) {
                length = SameBytes(data + at, data + at - rowSize_, most);
            }
            if (at >= pixelSize_ && length < most && data[at] == data[at - pixelSize_]) {
                const std::size_t run = SameBytes(data + at, data + at - pixelSize_, most);
                if (run > length) {
                    length = run;
                    distance = pixelSize_;
                }
            }
            if (length >= MIN_MATCH) {
                bits_.Match(length, distance);
                at += length;
            } else {
                bits_.Symbol(data[at]);
                ++at;
            }
        }
        const std::size_t kept = std::min(segment_.size(), rowSize_);
        segment_.erase(segment_.begin(), segment_.end() - static_cast<std::ptrdiff_t>(kept));
        history_ = kept;
    }

    // The rows said to be the same as the last one: back-references a row back, each as long as may be, the last
    // two shortened so that none is shorter than a back-reference may be.
    void CompressSameRows()
    {
        if (sameRows_ == 0) {
            return;
        }
        Compress();
        adler_ = adler32_combine(adler_, CopiesChecksum(sameRows_), static_cast<z_off_t>(sameRows_ * rowSize_));
        for (std::size_t left = sameRows_ * rowSize_; left > 0;) {
            std::size_t length = std::min(MAX_MATCH, left);
            if (left - length > 0 && left - length < MIN_MATCH) {
                length = left - MIN_MATCH;
            }
            bits_.Match(length, rowSize_);
            left -= length;
        }
        sameRows_ = 0;
    }

    // The checksum of count copies of the last row, which Compress keeps, doubled up from the row's own.
    uLong CopiesChecksum(std::size_t count) const
    {
        uLong copies = adler32_z(0, nullptr, 0);
        uLong power = adler32_z(copies, segment_.data() + segment_.size() - rowSize_, rowSize_);
        std::size_t powerBytes = rowSize_;
        for (; count > 0; count >>= 1) {
            if ((count & 1) != 0) {
                copies = adler32_combine(copies, power, static_cast<z_off_t>(powerBytes));
            }
            if (count > 1) {
                power = adler32_combine(power, power, static_cast<z_off_t>(powerBytes));
                powerBytes *= 2;
            }
        }
        return copies;
    }

    const std::size_t rowSize_;
    const std::size_t pixelSize_;
    const bool rowsReach_;
    std::vector<unsigned char> segment_;
    std::size_t history_ = 0;
    std::size_t sameRows_ = 0;
    std::vector<unsigned char> stream_;
    BitWriter bits_;
    uLong adler_ = adler32_z(0, nullptr, 0);
};

// The compressed stream in IDAT chunks.
void AppendImageData(std::string &out, const std::vector<unsigned char> &stream)
{
    for (std::size_t at = 0; at < stream.size(); at += IDAT_BYTES) {
        AppendChunk(out, "IDAT", stream.data() + at, std::min(IDAT_BYTES, stream.size() - at));
    }
}

// Every row with no filter: the back-references to the row above do what the filters would. A bitmap's rows are
// already 1-bit greyscale rows; only the bits past the last dot are set to zero.
std::vector<unsigned char> BitmapData(const Bitmap &bitmap)
{
    const std::size_t rowBytes = bitmap.BytesPerRow();
    const unsigned char lastByteDots = LastByteDots(bitmap.Width());
    std::vector<unsigned char> row(rowBytes);
    ImageData data(rowBytes + 1, 1);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const unsigned char *bits = bitmap.Row(y);
        if (y > 0 && std::memcmp(bits, bitmap.Row(y - 1), rowBytes) == 0) {
            data.SameRow();
            continue;
        }
        std::memcpy(row.data(), bits, rowBytes);
        row.back() &= lastByteDots;
        data.Row(FILTER_NONE, row.data());
    }
    return data.Finish();
}

} // namespace

int DotsPerMetre(int dotsPerInch)
{
    return static_cast<int>(std::lround(dotsPerInch * INCHES_PER_METRE));
}

std::string PngData(const Bitmap &bitmap, int dotsPerMetre)
{
    std::string out(SIGNATURE.data(), SIGNATURE.size());
    AppendHeader(out, bitmap);
    if (dotsPerMetre > 0) {
        AppendResolution(out, dotsPerMetre);
    }
    AppendImageData(out, BitmapData(bitmap));
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace barcode::print
