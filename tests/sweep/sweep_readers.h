// The two independent readers the sweep asks: zxing-cpp (through the tests' shared reader) and ZBar. A point reads
// when the reader gives back exactly the expected text and nothing else.
#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <string>

namespace sweep {

enum class Reader { Zxing, Zbar };
constexpr std::array<Reader, 2> READERS = {Reader::Zxing, Reader::Zbar};

const char *ReaderName(Reader reader);

// Whether reader reads exactly expected from a grey picture (8 bits, continuous).
bool Reads(Reader reader, const cv::Mat &picture, const std::string &expected);

} // namespace sweep
