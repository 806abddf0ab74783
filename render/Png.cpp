// The PNG writer. Each row goes out with the "Up" filter (the difference from the row above), except the first,
// which has none: a bar runs through every row, so the rows of a symbol's bars become runs of zeros that deflate
// shrinks to almost nothing. Text and antialiased edges only make some rows differ.
#include "render/Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace render {
namespace {

constexpr std::array<char, 8> SIGNATURE = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
constexpr double INCHES_PER_METRE = 1 / 0.0254;
constexpr unsigned char FILTER_NONE = 0;
constexpr unsigned char FILTER_UP = 2;
constexpr unsigned char PHYS_UNIT_METRE = 1;
// Compressed data is handed out in IDAT chunks of at most this size, so that no image is too large for a chunk.
constexpr std::size_t IDAT_BYTES = 1 << 16;
// The fastest level: rows of a symbol are already runs of zeros after filtering, and higher levels made the
// files hardly smaller.
constexpr int DEFLATE_LEVEL = Z_BEST_SPEED;
// zlib's smallest and largest window (2^9 to 2^15 bytes) and the memory level that goes with its largest one.
constexpr int MIN_WINDOW_BITS = 9;
constexpr int MAX_WINDOW_BITS = 15;
constexpr int WINDOW_TO_MEMORY_LEVEL = 7;

constexpr QRgb BLACK = 0xFF000000;
constexpr QRgb WHITE = 0xFFFFFFFF;

// The PNG forms, in the order of what they can hold: each holds every image the ones before it hold.
enum class PixelForm { Bilevel, Grey, Rgb, Rgba };

struct FormHeader
{
    unsigned char bitDepth;
    unsigned char colourType;
    int bitsPerPixel;
};

// IHDR bit depth and colour type of each form (0 greyscale, 2 truecolour, 6 truecolour with alpha).
FormHeader HeaderOf(PixelForm form)
{
    switch (form) {
    case PixelForm::Bilevel:
        return {1, 0, 1};
    case PixelForm::Grey:
        return {8, 0, 8};
    case PixelForm::Rgb:
        return {8, 2, 24};
    case PixelForm::Rgba:
        break;
    }
    return {8, 6, 32};
}

PixelForm FormOfPixel(QRgb pixel)
{
    if (qAlpha(pixel) != 255) {
        return PixelForm::Rgba;
    }
    const int value = qRed(pixel);
    if (qGreen(pixel) != value || qBlue(pixel) != value) {
        return PixelForm::Rgb;
    }
    return value == 0 || value == 255 ? PixelForm::Bilevel : PixelForm::Grey;
}

const QRgb *RowOf(const QImage &image, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y));
}

// For each row, whether it repeats the row above. A symbol's bars run through most of its rows, so only the few
// rows that differ need to be looked at pixel by pixel, here and when they are packed.
std::vector<bool> RepeatedRows(const QImage &image)
{
    std::vector<bool> repeated(static_cast<std::size_t>(image.height()));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * sizeof(QRgb);
    for (int y = 1; y < image.height(); ++y) {
        repeated[static_cast<std::size_t>(y)] = std::memcmp(RowOf(image, y), RowOf(image, y - 1), rowBytes) == 0;
    }
    return repeated;
}

bool IsBilevelRow(const QRgb *row, int width)
{
    return std::all_of(row, row + width, [](QRgb pixel) { return pixel == BLACK || pixel == WHITE; });
}

// The smallest form that holds the image, an RGB32 or ARGB32 one.
PixelForm FormOf(const QImage &image, const std::vector<bool> &repeated)
{
    PixelForm form = PixelForm::Bilevel;
    for (int y = 0; y < image.height() && form != PixelForm::Rgba; ++y) {
        const QRgb *row = RowOf(image, y);
        if (repeated[static_cast<std::size_t>(y)] || IsBilevelRow(row, image.width())) {
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            form = std::max(form, FormOfPixel(row[x]));
        }
    }
    return form;
}

// Eight pixels to a byte, first pixel in the most significant bit: the low bit of a white pixel is 1, of a black
// one 0, which is PNG's greyscale value for each. The last byte is padded with zeros.
void PackBits(const QRgb *row, int width, unsigned char *out)
{
    const int whole = width / 8;
    for (int byte = 0; byte < whole; ++byte, row += 8) {
        unsigned bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = bits << 1 | (row[i] & 1);
        }
        out[byte] = static_cast<unsigned char>(bits);
    }
    const int rest = width - whole * 8;
    if (rest > 0) {
        unsigned bits = 0;
        for (int i = 0; i < rest; ++i) {
            bits = bits << 1 | (row[i] & 1);
        }
        out[whole] = static_cast<unsigned char>(bits << (8 - rest));
    }
}

// The row's pixels in the form's bytes.
void PackRow(const QRgb *row, int width, PixelForm form, unsigned char *out)
{
    switch (form) {
    case PixelForm::Bilevel:
        PackBits(row, width, out);
        return;
    case PixelForm::Grey:
        for (int x = 0; x < width; ++x) {
            out[x] = static_cast<unsigned char>(qRed(row[x]));
        }
        return;
    case PixelForm::Rgb:
    case PixelForm::Rgba:
        break;
    }
    const int channels = form == PixelForm::Rgb ? 3 : 4;
    for (int x = 0; x < width; ++x) {
        unsigned char *pixel = out + static_cast<std::size_t>(x) * channels;
        pixel[0] = static_cast<unsigned char>(qRed(row[x]));
        pixel[1] = static_cast<unsigned char>(qGreen(row[x]));
        pixel[2] = static_cast<unsigned char>(qBlue(row[x]));
        if (channels == 4) {
            pixel[3] = static_cast<unsigned char>(qAlpha(row[x]));
        }
    }
}

void AppendBigEndian(QByteArray &out, quint32 value)
{
    const std::array<char, 4> bytes = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                                       static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes.data(), 4);
}

// A chunk: its data's length, its type, the data and the CRC of type and data.
void AppendChunk(QByteArray &out, const char (&type)[5], const unsigned char *data, std::size_t size)
{
    AppendBigEndian(out, static_cast<quint32>(size));
    out.append(type, 4);
    out.append(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(type), 4);
    if (size > 0) {
        // zlib takes a null pointer for "give me the starting value", which IEND's empty data would be.
        crc = crc32_z(crc, data, size);
    }
    AppendBigEndian(out, static_cast<quint32>(crc));
}

template <std::size_t N>
void AppendChunk(QByteArray &out, const char (&type)[5], const std::array<unsigned char, N> &data)
{
    AppendChunk(out, type, data.data(), data.size());
}

std::array<unsigned char, 4> BigEndian(quint32 value)
{
    return {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

void AppendHeader(QByteArray &out, const QImage &image, PixelForm form)
{
    const FormHeader header = HeaderOf(form);
    std::array<unsigned char, 13> ihdr{};
    const auto width = BigEndian(static_cast<quint32>(image.width()));
    const auto height = BigEndian(static_cast<quint32>(image.height()));
    std::copy(width.begin(), width.end(), ihdr.begin());
    std::copy(height.begin(), height.end(), ihdr.begin() + 4);
    ihdr[8] = header.bitDepth;
    ihdr[9] = header.colourType;
    // Compression, filter method and interlace: deflate, adaptive filtering, none.
    AppendChunk(out, "IHDR", ihdr);
}

void AppendResolution(QByteArray &out, int dotsPerMetre)
{
    std::array<unsigned char, 9> phys{};
    const auto dots = BigEndian(static_cast<quint32>(dotsPerMetre));
    std::copy(dots.begin(), dots.end(), phys.begin());
    std::copy(dots.begin(), dots.end(), phys.begin() + 4);
    phys[8] = PHYS_UNIT_METRE;
    AppendChunk(out, "pHYs", phys);
}

// The window of a stream of size bytes: the smallest that holds all of it, as zlib's default 32 KiB window and
// its hash table would be cleared and given memory for each file, which cost more than compressing a symbol.
int WindowBitsFor(std::size_t size)
{
    int bits = MIN_WINDOW_BITS;
    while (bits < MAX_WINDOW_BITS && (std::size_t{1} << bits) < size) {
        ++bits;
    }
    return bits;
}

// Deflates the filtered rows, each rowSize bytes with its filter type and size bytes in all, and hands the compressed
// data out as IDAT chunks. The stream is ended on every exit.
class IdatWriter
{
public:
    IdatWriter(QByteArray &out, std::size_t rowSize, std::size_t size)
        : out_(out), rows_(std::max(std::min(IDAT_BYTES, size), rowSize))
    {
        const int windowBits = WindowBitsFor(size);
        if (deflateInit2(&stream_, DEFLATE_LEVEL, Z_DEFLATED, windowBits, windowBits - WINDOW_TO_MEMORY_LEVEL,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::bad_alloc();
        }
        buffer_.resize(std::min<std::size_t>(IDAT_BYTES, deflateBound(&stream_, static_cast<uLong>(size))));
    }
    ~IdatWriter() { deflateEnd(&stream_); }
    IdatWriter(const IdatWriter &) = delete;
    IdatWriter &operator=(const IdatWriter &) = delete;

    // The next row: its filter type, then the filtered bytes that fill writes at the pointer it is given.
    template <typename RowFill> void Row(unsigned char filter, std::size_t size, RowFill &&fill)
    {
        if (staged_ + 1 + size > rows_.size()) {
            Deflate(rows_.data(), staged_, Z_NO_FLUSH);
            staged_ = 0;
        }
        rows_[staged_] = filter;
        fill(rows_.data() + staged_ + 1);
        staged_ += 1 + size;
    }

    void Finish() { Deflate(rows_.data(), staged_, Z_FINISH); }

private:
    void Deflate(const unsigned char *bytes, std::size_t size, int flush)
    {
        stream_.next_in = const_cast<Bytef *>(bytes);
        stream_.avail_in = static_cast<uInt>(size);
        int status = Z_OK;
        do {
            stream_.next_out = buffer_.data() + used_;
            stream_.avail_out = static_cast<uInt>(buffer_.size() - used_);
            status = deflate(&stream_, flush);
            if (status == Z_STREAM_ERROR) {
                throw std::runtime_error("zlib could not compress the PNG data");
            }
            used_ = buffer_.size() - stream_.avail_out;
            if (used_ == buffer_.size() || (status == Z_STREAM_END && used_ > 0)) {
                AppendChunk(out_, "IDAT", buffer_.data(), used_);
                used_ = 0;
            }
        } while (stream_.avail_in > 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }

    QByteArray &out_;
    // Rows are deflated many at a time: a call to deflate per row cost more than the compressing.
    std::vector<unsigned char> rows_;
    std::size_t staged_ = 0;
    std::vector<unsigned char> buffer_;
    std::size_t used_ = 0;
    z_stream stream_{};
};

void AppendPixels(QByteArray &out, const QImage &image, PixelForm form, const std::vector<bool> &repeated)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width()) * HeaderOf(form).bitsPerPixel + 7) / 8;
    std::vector<unsigned char> above(rowBytes);
    std::vector<unsigned char> row(rowBytes);
    IdatWriter idat(out, rowBytes + 1, (rowBytes + 1) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        if (y == 0) {
            PackRow(RowOf(image, y), image.width(), form, above.data());
            idat.Row(FILTER_NONE, rowBytes, [&](unsigned char *to) { std::copy(above.begin(), above.end(), to); });
        } else if (repeated[static_cast<std::size_t>(y)]) {
            idat.Row(FILTER_UP, rowBytes, [&](unsigned char *to) { std::fill(to, to + rowBytes, 0); });
        } else {
            PackRow(RowOf(image, y), image.width(), form, row.data());
            idat.Row(FILTER_UP, rowBytes, [&](unsigned char *to) {
                std::transform(row.begin(), row.end(), above.begin(), to,
                               [](unsigned char b, unsigned char a) { return static_cast<unsigned char>(b - a); });
            });
            std::swap(above, row);
        }
    }
    idat.Finish();
}

} // namespace

int DotsPerMetre(int dotsPerInch)
{
    return static_cast<int>(std::lround(dotsPerInch * INCHES_PER_METRE));
}

QByteArray PngData(const QImage &source, int dotsPerMetre)
{
    const bool usable = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage image =
        usable ? source
               : source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (source.isNull()) {
        throw std::invalid_argument("a PNG image needs at least one pixel");
    }
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    const std::vector<bool> repeated = RepeatedRows(image);
    const PixelForm form = FormOf(image, repeated);
    QByteArray out(SIGNATURE.data(), SIGNATURE.size());
    AppendHeader(out, image, form);
    if (dotsPerMetre > 0) {
        AppendResolution(out, dotsPerMetre);
    }
    AppendPixels(out, image, form, repeated);
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace render
