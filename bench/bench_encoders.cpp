// One case per encoder on its worked example, and Code 128 at growing lengths to show linear cost.
#include "barcode/barcode.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_EncodeJan13(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(barcode::EncodeJan("490123456789"));
    }
}
BENCHMARK(BM_EncodeJan13);

void BM_EncodeJan8(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(barcode::EncodeJan("4901234"));
    }
}
BENCHMARK(BM_EncodeJan8);

void BM_EncodeCode39(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(barcode::EncodeCode39("CODE39", true));
    }
}
BENCHMARK(BM_EncodeCode39);

void BM_EncodeCode128(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(barcode::EncodeCode128("Code 128", 'B'));
    }
}
BENCHMARK(BM_EncodeCode128);

void BM_EncodeNw7(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(barcode::EncodeNw7("123", 'A', 'B', true));
    }
}
BENCHMARK(BM_EncodeNw7);

void BM_EncodeItf(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(barcode::EncodeItf("12345", true));
    }
}
BENCHMARK(BM_EncodeItf);

void BM_EncodeCustomer(benchmark::State &state)
{
    // As the window passes it: the postal code padded with blanks to 21 bytes.
    const std::string data = "1234567              ";
    for (auto _ : state) {
        benchmark::DoNotOptimize(barcode::EncodeCustomer(data));
    }
}
BENCHMARK(BM_EncodeCustomer);

// Code 128 set B text of the given length; the cost per byte should stay flat as it grows.
void BM_EncodeCode128Long(benchmark::State &state)
{
    const std::string pattern = "Code 128 ";
    std::string data;
    while (data.size() < static_cast<size_t>(state.range(0))) {
        data += pattern;
    }
    data.resize(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(barcode::EncodeCode128(data, 'B'));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeCode128Long)->Arg(1000)->Arg(100000);

} // namespace
