// 10,000 EAN-13 symbols as PNG bytes through the C++ libraries, as the C interface makes each (the symbols layer's
// element string and text, the print layout, the PNG writer), at barcode-encode's defaults: the floor the Python
// package's time is held against by bench/python_binding.py, which runs this program.
#include "print/print.h"
#include "symbols/symbols.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int SYMBOLS = 10000;

// The numbers python_binding.py encodes: 490000000000 onwards, 12 digits each.
std::vector<std::string> Numbers()
{
    std::vector<std::string> numbers;
    for (int i = 0; i < SYMBOLS; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%012lld", 490000000000LL + i);
        numbers.emplace_back(number);
    }
    return numbers;
}

void BM_Ean13PngBytes(benchmark::State &state)
{
    using barcode::symbols::Symbology;
    const std::vector<std::string> numbers = Numbers();
    const barcode::print::Options options;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string &number : numbers) {
            const barcode::symbols::Request request{number};
            const std::string elements = barcode::symbols::Elements(Symbology::Jan, request);
            const std::string text = barcode::symbols::HumanText(Symbology::Jan, request);
            const std::string png = barcode::print::File(
                barcode::print::LayOut(Symbology::Jan, elements, text, options), barcode::print::Format::Png);
            bytes += png.size();
            benchmark::DoNotOptimize(png.data());
        }
    }
    state.counters["bytes_per_symbol"] = static_cast<double>(bytes) / (state.iterations() * SYMBOLS);
}
BENCHMARK(BM_Ean13PngBytes)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
