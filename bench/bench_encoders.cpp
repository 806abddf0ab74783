// Our encoders side by side with the libraries a user would otherwise pick, on the same data: Zint's
// ZBarcode_Encode on one reused symbol, cleared before each encode, and zxing-cpp's writer. A peer is timed only
// when its package was found at build time. After the run a table gives each case's time (the median when
// --benchmark_repetitions is given) and the ratios peer / ours.
//
// Also: the cost of one allocation plus writing 96 characters, the floor under an EAN-13 element string, and
// Code 128 at growing lengths, whose cost per byte should stay flat.
#include "MedianReporter.h"
#include "barcode/barcode.h"

#include <benchmark/benchmark.h>

#if BENCH_WITH_ZINT
#include <zint.h>
#endif
#if BENCH_WITH_ZXING
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#endif

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One row of the comparison, with the data as the peers take it: Zint and zxing-cpp take the NW-7 start and stop
// characters inside the data, where our encoder takes them as arguments.
struct Case
{
    const char *name;
    std::function<std::string()> ours;
    std::string peerData;
};

// The customer data as the window passes it: the postal code padded with blanks to 21 bytes.
const std::string CUSTOMER_FIELD = "1234567              ";

const std::vector<Case> CASES = {
    {"EAN-13", [] { return barcode::EncodeJan("490123456789"); }, "490123456789"},
    {"EAN-8", [] { return barcode::EncodeJan("4901234"); }, "4901234"},
    {"Code 39", [] { return barcode::EncodeCode39("CODE39", false); }, "CODE39"},
    {"Code 128", [] { return barcode::EncodeCode128("Code 128", 'B'); }, "Code 128"},
    {"NW-7", [] { return barcode::EncodeNw7("123", 'A', 'B', false); }, "A123B"},
    {"ITF", [] { return barcode::EncodeItf("123456", false); }, "123456"},
    {"customer", [] { return barcode::EncodeCustomer(CUSTOMER_FIELD); }, "1234567"},
};

#if BENCH_WITH_ZINT
// Zint's symbology for each case.
const std::map<std::string, int> ZINT_SYMBOLOGIES = {
    {"EAN-13", BARCODE_EANX},        {"EAN-8", BARCODE_EANX},   {"Code 39", BARCODE_CODE39},
    {"Code 128", BARCODE_CODE128},   {"NW-7", BARCODE_CODABAR}, {"ITF", BARCODE_C25INTER},
    {"customer", BARCODE_JAPANPOST},
};
#endif

#if BENCH_WITH_ZXING
// zxing-cpp's format for each case; it has no writer for the customer barcode.
const std::map<std::string, ZXing::BarcodeFormat> ZXING_FORMATS = {
    {"EAN-13", ZXing::BarcodeFormat::EAN13},   {"EAN-8", ZXing::BarcodeFormat::EAN8},
    {"Code 39", ZXing::BarcodeFormat::Code39}, {"Code 128", ZXing::BarcodeFormat::Code128},
    {"NW-7", ZXing::BarcodeFormat::Codabar},   {"ITF", ZXing::BarcodeFormat::ITF},
};
#endif

void Ours(benchmark::State &state, const Case &row)
{
    for (auto _ : state) {
        std::string elements = row.ours();
        benchmark::DoNotOptimize(elements);
    }
}

#if BENCH_WITH_ZINT
void Zint(benchmark::State &state, const Case &row)
{
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = ZINT_SYMBOLOGIES.at(row.name);
    const auto *data = reinterpret_cast<const unsigned char *>(row.peerData.data());
    const int length = static_cast<int>(row.peerData.size());
    for (auto _ : state) {
        ZBarcode_Clear(symbol);
        if (ZBarcode_Encode(symbol, data, length) >= ZINT_ERROR) {
            state.SkipWithError(symbol->errtxt);
            break;
        }
        benchmark::DoNotOptimize(symbol->width);
    }
    ZBarcode_Delete(symbol);
}
#endif

#if BENCH_WITH_ZXING
// The smallest picture the writer makes: the symbol's own width, one row.
void Zxing(benchmark::State &state, const Case &row)
{
    const ZXing::MultiFormatWriter writer(ZXING_FORMATS.at(row.name));
    for (auto _ : state) {
        ZXing::BitMatrix matrix = writer.encode(row.peerData, 0, 1);
        benchmark::DoNotOptimize(matrix);
    }
}
#endif

// What an EAN-13 element string costs at the least: one allocation and its 96 characters written.
void AllocateAndWrite96(benchmark::State &state)
{
    for (auto _ : state) {
        std::string elements(96, '1');
        benchmark::DoNotOptimize(elements);
    }
}

// Code 128 set B text of the given length; the time per byte should stay flat as it grows.
void Code128Length(benchmark::State &state)
{
    const std::string_view unit = "Code 128 ";
    std::string data;
    while (data.size() < static_cast<std::size_t>(state.range(0))) {
        data += unit;
    }
    data.resize(state.range(0));
    for (auto _ : state) {
        std::string elements = barcode::EncodeCode128(data, 'B');
        benchmark::DoNotOptimize(elements);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["per_byte"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Register()
{
    for (const Case &row : CASES) {
        benchmark::RegisterBenchmark((std::string("ours/") + row.name).c_str(), Ours, row);
#if BENCH_WITH_ZINT
        benchmark::RegisterBenchmark((std::string("zint/") + row.name).c_str(), Zint, row);
#endif
#if BENCH_WITH_ZXING
        if (ZXING_FORMATS.count(row.name) != 0) {
            benchmark::RegisterBenchmark((std::string("zxing/") + row.name).c_str(), Zxing, row);
        }
#endif
    }
    benchmark::RegisterBenchmark("floor/allocate+write 96", AllocateAndWrite96);
    benchmark::RegisterBenchmark("ours/Code 128 length", Code128Length)->Arg(10)->Arg(1000)->Arg(1000000);
}

void PrintCell(const std::map<std::string, double> &times, const std::string &name)
{
    const auto it = times.find(name);
    if (it == times.end()) {
        std::printf(" %10s", "-");
    } else {
        std::printf(" %10.1f", it->second);
    }
}

void PrintRatio(const std::map<std::string, double> &times, const std::string &peer, const std::string &ours)
{
    const auto p = times.find(peer);
    const auto o = times.find(ours);
    if (p == times.end() || o == times.end() || o->second <= 0) {
        std::printf(" %10s", "-");
    } else {
        std::printf(" %9.1fx", p->second / o->second);
    }
}

void PrintComparison(const std::map<std::string, double> &times)
{
    std::printf("\n%-10s %10s %10s %10s %10s %10s   (ns per encode)\n", "symbology", "ours", "Zint", "zxing-cpp",
                "Zint/ours", "zxing/ours");
    for (const Case &row : CASES) {
        const std::string name = row.name;
        std::printf("%-10s", row.name);
        PrintCell(times, "ours/" + name);
        PrintCell(times, "zint/" + name);
        PrintCell(times, "zxing/" + name);
        PrintRatio(times, "zint/" + name, "ours/" + name);
        PrintRatio(times, "zxing/" + name, "ours/" + name);
        std::printf("\n");
    }
    const auto floor = times.find("floor/allocate+write 96");
    const auto ean13 = times.find("ours/EAN-13");
    if (floor != times.end() && ean13 != times.end() && floor->second > 0) {
        std::printf("EAN-13 / (one allocation + 96 characters written): %.2f\n", ean13->second / floor->second);
    }
    for (const long long length : {10LL, 1000LL, 1000000LL}) {
        const auto it = times.find("ours/Code 128 length/" + std::to_string(length));
        if (it != times.end()) {
            std::printf("Code 128, %7lld bytes: %.2f ns per byte\n", length, it->second / length);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    return bench::RunAndCompare(argc, argv, Register, PrintComparison);
}
