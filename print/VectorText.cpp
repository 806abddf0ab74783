#include "print/VectorText.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace barcode::print {

namespace {

// value × 100 rounded half away from zero, as std::llround rounds it, without a call into the maths library for each
// of a file's thousands of numbers. Below 2^52 in magnitude the fraction left after cutting towards zero is exact.
long long Hundredths(double value)
{
    const double scaled = value * 100;
    if (!(std::fabs(scaled) < 0x1p52)) {
        return std::llround(scaled);
    }
    const auto whole = static_cast<long long>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    return fraction >= 0.5 ? whole + 1 : fraction <= -0.5 ? whole - 1 : whole;
}

} // namespace

void AppendNumber(std::string &out, double value)
{
    // The digits of 0 to 99 in pairs, written two at a time from the right.
    static constexpr char PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    const long long hundredths = Hundredths(value);
    unsigned long long magnitude = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                                  : static_cast<unsigned long long>(hundredths);
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    if (fraction != 0) {
        if (fraction % 10 != 0) {
            *--at = static_cast<char>('0' + fraction % 10);
        }
        *--at = static_cast<char>('0' + fraction / 10);
        *--at = '.';
    }
    magnitude /= 100;
    while (magnitude >= 100) {
        at -= 2;
        std::memcpy(at, PAIRS + 2 * (magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        at -= 2;
        std::memcpy(at, PAIRS + 2 * magnitude, 2);
    } else {
        *--at = static_cast<char>('0' + magnitude);
    }
    if (hundredths < 0) {
        *--at = '-';
    }
    out.append(at, static_cast<std::size_t>(end - at));
}

std::string Number(double value)
{
    std::string number;
    AppendNumber(number, value);
    return number;
}

namespace {

void AppendPoint(std::string &out, Point p)
{
    AppendNumber(out, p.x);
    out += ' ';
    AppendNumber(out, p.y);
}

// One step of a path: SVG's operator before its points, PDF's and EPS's after them.
void AppendStep(std::string &out, const PathStep &step, const PathSyntax &syntax)
{
    const char *op = step.op == PathStep::Op::Move    ? syntax.move
                     : step.op == PathStep::Op::Line  ? syntax.line
                     : step.op == PathStep::Op::Curve ? syntax.curve
                                                      : syntax.close;
    if (syntax.prefix) {
        out += op;
    }
    if (step.op == PathStep::Op::Curve) {
        AppendPoint(out, step.control1);
        out += ' ';
        AppendPoint(out, step.control2);
        out += ' ';
    }
    if (step.op != PathStep::Op::Close) {
        AppendPoint(out, step.to);
    }
    if (!syntax.prefix) {
        if (step.op != PathStep::Op::Close) {
            out += ' ';
        }
        out += op;
        out += '\n';
    }
}

} // namespace

void AppendPath(std::string &out, const std::vector<PathStep> &outline, const PathSyntax &syntax)
{
    for (const PathStep &step : outline) {
        AppendStep(out, step, syntax);
    }
}

// printf's "%.9g". to_chars gives it digit for digit, being the same conversion, without printf's cost; a standard
// library without to_chars for floating point, as the web build's is, leaves printf itself.
char *WritePrecise(char *at, double value)
{
#if defined(__cpp_lib_to_chars)
    constexpr int DIGITS = 9;
    return std::to_chars(at, at + PRECISE_CHARS, value, std::chars_format::general, DIGITS).ptr;
#else
    return at + std::snprintf(at, PRECISE_CHARS, "%.9g", value);
#endif
}

std::string Precise(double value)
{
    char text[PRECISE_CHARS];
    return std::string(text, WritePrecise(text, value));
}

std::string Deflated(const std::string &data)
{
    return std::string(Deflater(DRAWING_DEFLATE).Deflate(data));
}

Deflater::Deflater(const DeflateSettings &settings) : stream_(std::make_unique<z_stream>())
{
    if (deflateInit2(stream_.get(), settings.level, Z_DEFLATED, settings.windowBits, settings.memoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("the PDF page could not be compressed");
    }
}

Deflater::~Deflater()
{
    deflateEnd(stream_.get());
}

std::string_view Deflater::Deflate(std::string_view data)
{
    z_stream &stream = *stream_;
    if (used_ && deflateReset(&stream) != Z_OK) {
        throw std::runtime_error("the PDF page could not be compressed");
    }
    used_ = true;
    const std::size_t bound = deflateBound(&stream, static_cast<uLong>(data.size()));
    if (out_.size() < bound) {
        out_.resize(bound);
    }
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out_.data());
    stream.avail_out = static_cast<uInt>(out_.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        throw std::runtime_error("the PDF page could not be compressed");
    }
    return {out_.data(), static_cast<std::size_t>(stream.total_out)};
}

std::string PdfStream(std::string_view deflated, std::string_view extra)
{
    std::string body = "<< /Length " + std::to_string(deflated.size()) + " /Filter /FlateDecode";
    body += extra;
    body += " >>\nstream\n";
    body += deflated;
    body += "\nendstream";
    return body;
}

int PdfObjects::Reserve()
{
    bodies_.emplace_back();
    set_.push_back(false);
    return static_cast<int>(bodies_.size());
}

void PdfObjects::Set(int number, std::string body)
{
    bodies_.at(static_cast<std::size_t>(number - 1)) = std::move(body);
    set_.at(static_cast<std::size_t>(number - 1)) = true;
}

int PdfObjects::Add(std::string body)
{
    const int number = Reserve();
    Set(number, std::move(body));
    return number;
}

std::string PdfObjects::Stream(const std::string &operators, const std::string &extra)
{
    return PdfStream(Deflated(operators), extra);
}

namespace {

constexpr std::size_t NOT_SET = static_cast<std::size_t>(-1);

} // namespace

PdfObjectWriter::PdfObjectWriter(Sink sink) : sink_(std::move(sink))
{
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfObjectWriter::Reserve()
{
    offsets_.push_back(NOT_SET);
    return static_cast<int>(offsets_.size());
}

void PdfObjectWriter::Set(int number, std::string_view body)
{
    offsets_.at(static_cast<std::size_t>(number - 1)) = written_;
    // The object goes to the sink in one piece: a sink that writes each piece to a file makes one write of it.
    object_ = std::to_string(number);
    object_ += " 0 obj\n";
    object_ += body;
    object_ += "\nendobj\n";
    Write(object_);
}

int PdfObjectWriter::Add(std::string_view body)
{
    const int number = Reserve();
    Set(number, body);
    return number;
}

void PdfObjectWriter::Finish(int root)
{
    const std::size_t xref = written_;
    std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        if (offsets_[i] == NOT_SET) {
            throw std::logic_error("PDF object " + std::to_string(i + 1) + " was reserved and never written");
        }
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[i]);
        table += entry;
    }
    table += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
             " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Write(table);
}

void PdfObjectWriter::Write(std::string_view bytes)
{
    sink_(bytes);
    written_ += bytes.size();
}

std::string PdfObjects::File(int root) const
{
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (!set_[i]) {
            throw std::logic_error("PDF object " + std::to_string(i + 1) + " was reserved and never written");
        }
    }
    std::size_t size = 64;
    for (const std::string &body : bodies_) {
        size += body.size() + 48;
    }
    std::string out;
    out.reserve(size);
    PdfObjectWriter writer([&out](std::string_view bytes) { out += bytes; });
    for (const std::string &body : bodies_) {
        writer.Add(body);
    }
    writer.Finish(root);
    return out;
}

} // namespace barcode::print
