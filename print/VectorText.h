// The text the vector files are written in: numbers in as few characters as keep a hundredth, outlines in each
// format's path syntax, and for PDF deflated drawings and the numbered objects with their cross-reference table
// and trailer. The symbols' files and the label sheets share them.
#pragma once

#include "print/print.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct z_stream_s;

namespace barcode::print {

// value to the nearest hundredth, in as few characters as hold it, appended to out: the outlines are thousands of
// numbers, and formatting each through printf's floating point and string temporaries took most of a vector file's
// time.
void AppendNumber(std::string &out, double value);
std::string Number(double value);

// The operators a vector format writes a path with, each after its operands; SVG's come before them.
struct PathSyntax
{
    const char *move;
    const char *line;
    const char *curve;
    const char *close;
    bool prefix;
};
constexpr PathSyntax SVG_PATH = {"M", "L", "C", "Z", true};
// PDF's own operators, which EPS's prolog defines as short names for PostScript's.
constexpr PathSyntax PAGE_PATH = {"m", "l", "c", "h", false};

// An outline's steps appended to out: SVG's operators before their points, PDF's and EPS's after them.
void AppendPath(std::string &out, const std::vector<PathStep> &outline, const PathSyntax &syntax);

// A size or a factor to nine digits: a point is 72 / dpi dots and a dot 25.4 / dpi millimetres, which two decimals
// would not hold.
std::string Precise(double value);
// The most characters Precise makes, and its characters written at `at`, which has room for them: where they end. A
// page of labels writes thousands, into a buffer of its own.
constexpr std::size_t PRECISE_CHARS = 24;
char *WritePrecise(char *at, double value);

// How zlib's deflate compresses a stream: its level, the window's bits and the memory level of its match finder.
struct DeflateSettings
{
    int level;
    int windowBits;
    int memoryLevel;
};
// A symbol's drawing is a few thousand bytes of text: a window of 16 KiB holds it, a smaller one than zlib's default
// costs less to set up, and the fastest level compresses such text nearly as well as the best.
constexpr DeflateSettings DRAWING_DEFLATE = {1, 14, 6};

// data compressed by zlib's deflate with the drawings' settings, as a PDF stream's /FlateDecode filter reads it back.
std::string Deflated(const std::string &data);

// One deflate stream for many drawings, such as the pages of a sheet of labels: zlib sets a stream up in some
// hundred kilobytes, which takes as long as a page's compression; reset, the stream gives the bytes a new one would.
class Deflater
{
public:
    // Raises std::runtime_error when zlib cannot set the stream up.
    explicit Deflater(const DeflateSettings &settings);
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // data compressed, as Deflated compresses it with these settings; the bytes stay until the next call.
    std::string_view Deflate(std::string_view data);

private:
    std::unique_ptr<z_stream_s> stream_;
    bool used_ = false;
    std::string out_;
};

// A stream object's body around data already deflated; extra holds more of its dictionary's entries.
std::string PdfStream(std::string_view deflated, std::string_view extra = {});

// The objects of a PDF file written as they are set, for a file too large to hold: the header first, then each
// object in the order it is set, numbered from 1 in the order it was reserved, and at the end the cross-reference
// table of their offsets and the trailer. Memory holds the offsets alone.
class PdfObjectWriter
{
public:
    using Sink = std::function<void(std::string_view)>;

    // Writes the header to sink, which takes every byte of the file in order.
    explicit PdfObjectWriter(Sink sink);

    int Reserve();
    // Writes object number, reserved before, now.
    void Set(int number, std::string_view body);
    int Add(std::string_view body);
    // The cross-reference table and trailer, with object root as the catalogue. Raises std::logic_error for an
    // object reserved and never set.
    void Finish(int root);

private:
    void Write(std::string_view bytes);

    Sink sink_;
    std::size_t written_ = 0;
    // Each object's offset in the file; NOT_SET until it is written.
    std::vector<std::size_t> offsets_;
    // The object being written, kept for the next one's bytes.
    std::string object_;
};

// The objects of a PDF file, numbered from 1 in the order they are reserved, and the file they make.
class PdfObjects
{
public:
    // The number of a new object, whose body is set later: a page's parent or a shared drawing is referred to
    // before it is written.
    int Reserve();
    void Set(int number, std::string body);
    int Add(std::string body);
    // A stream object of drawing operators, deflated; extra holds more of its dictionary's entries.
    static std::string Stream(const std::string &operators, const std::string &extra = {});

    // The file: header, objects, cross-reference table and trailer, with object root as its catalogue. Raises
    // std::logic_error for an object reserved and never set.
    std::string File(int root) const;

private:
    std::vector<std::string> bodies_;
    std::vector<bool> set_;
};

} // namespace barcode::print
