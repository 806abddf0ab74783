// GS1-128 from a data text as a label writes it to the element string, beside Zint on the same data: ours is
// barcode::gs1::Gs1_128 (the element strings read, held to the GS1 Barcode Syntax Dictionary, the code sets chosen)
// and then barcode::EncodeCode128; Zint's is ZBarcode_Encode with BARCODE_GS1_128, which verifies the same data
// against its own copy of the dictionary, on one reused symbol cleared before each encode, no file written.
//
// Before any timing both sides must take each case, and their symbols must read back as the same GS1 message:
// Zint may choose other code sets, so the two are compared as what a scanner passes on, not bar by bar. After the
// run one line per case gives the ratio Zint / ours (of the medians when --benchmark_repetitions is given).
#include "MedianReporter.h"
#include "barcode/barcode.h"
#include "gs1/gs1.h"

#include <benchmark/benchmark.h>

#if BENCH_WITH_ZINT
#include <zint.h>
#endif

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One case: the data as our form takes it, with parentheses, and in Zint's bracket syntax.
struct Case
{
    const char *name;
    std::string ours;
    std::string zint;
};

const std::vector<Case> CASES = {
    {"GTIN+expiry+batch", "(01)04912345678904(17)261231(10)ABC123", "[01]04912345678904[17]261231[10]ABC123"},
    {"SSCC", "(00)349123451234567898", "[00]349123451234567898"},
    // 46 of the symbol's 48 data characters: a net weight of 1.250 kg, a best-before date, and the batch and the
    // serial number, both of variable length.
    {"long", "(01)04912345678904(3103)001250(15)261231(10)AB12(21)S123",
     "[01]04912345678904[3103]001250[15]261231[10]AB12[21]S123"},
    // A batch of five digits: a run of seven digits with its identifier, which set C cannot take whole.
    {"odd digit run", "(01)04912345678904(10)12345(21)A7", "[01]04912345678904[10]12345[21]A7"},
};

#if BENCH_WITH_ZINT
// A Code 128 symbol read back as a scanner reads it, to hold Zint's symbol and ours to the same message.
namespace code128 {

constexpr int START_A = 103;
constexpr int FNC1 = 102;
constexpr int SHIFT = 98;
constexpr int CODE_C_IN_AB = 99;
constexpr int CODE_B_IN_AC = 100; // FNC4 in set B
constexpr int CODE_A_IN_BC = 101; // FNC4 in set A
constexpr std::size_t CHARACTER = 6;

// Each value's six elements, taken from our encoder itself: a lone symbol character between start and check.
const std::map<std::string, int> &Patterns()
{
    static const std::map<std::string, int> patterns = [] {
        std::map<std::string, int> table;
        const auto add = [&](std::string_view data, char start, int value) {
            table[barcode::EncodeCode128(data, start).substr(CHARACTER, CHARACTER)] = value;
        };
        for (int value = 0; value < 100; ++value) {
            const char pair[] = {'<', static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10), '>', 0};
            add(pair, 'C', value);
        }
        add("<FNC3>", 'B', 96);
        add("<FNC2>", 'B', 97);
        add("<SHIFT>", 'B', SHIFT);
        add("<CODEC>", 'B', CODE_C_IN_AB);
        add("<CODEB>", 'C', CODE_B_IN_AC);
        add("<CODEA>", 'C', CODE_A_IN_BC);
        add("<FNC1>", 'C', FNC1);
        for (const char start : {'A', 'B', 'C'}) {
            table[barcode::EncodeCode128("", start).substr(0, CHARACTER)] = START_A + (start - 'A');
        }
        return table;
    }();
    return patterns;
}

// The GS1 message of an element string: FNC1 after the start dropped, every later FNC1 as GS (29), digit pairs as
// two digits; nothing when a character is unknown, the check character is wrong, or the symbol is no GS1-128.
std::optional<std::string> Read(std::string_view elements)
{
    constexpr std::size_t STOP = 7;
    if (elements.size() < 3 * CHARACTER + STOP || (elements.size() - STOP) % CHARACTER != 0) {
        return std::nullopt;
    }
    std::vector<int> values;
    for (std::size_t at = 0; at + STOP < elements.size(); at += CHARACTER) {
        const auto found = Patterns().find(std::string(elements.substr(at, CHARACTER)));
        if (found == Patterns().end()) {
            return std::nullopt;
        }
        values.push_back(found->second);
    }
    int sum = values.front();
    for (std::size_t i = 1; i + 1 < values.size(); ++i) {
        sum += values[i] * static_cast<int>(i);
    }
    if (values.front() < START_A || sum % 103 != values.back() || values[1] != FNC1) {
        return std::nullopt;
    }
    char set = static_cast<char>('A' + (values.front() - START_A));
    bool shifted = false;
    std::string message;
    for (std::size_t i = 2; i + 1 < values.size(); ++i) {
        const int value = values[i];
        const char in = shifted ? (set == 'A' ? 'B' : 'A') : set;
        shifted = false;
        if (value == FNC1) {
            message += '\x1d';
        } else if (in == 'C') {
            if (value < 100) {
                message += static_cast<char>('0' + value / 10);
                message += static_cast<char>('0' + value % 10);
            } else {
                set = value == CODE_B_IN_AC ? 'B' : 'A';
            }
        } else if (value < 96) {
            message += static_cast<char>(in == 'A' && value >= 64 ? value - 64 : value + 32);
        } else if (value == SHIFT) {
            shifted = true;
        } else if (value == CODE_C_IN_AB) {
            set = 'C';
        } else if ((in == 'A' && value == CODE_B_IN_AC) || (in == 'B' && value == CODE_A_IN_BC)) {
            set = in == 'A' ? 'B' : 'A';
        } else {
            return std::nullopt; // FNC2, FNC3 or FNC4: no GS1 data
        }
    }
    return message;
}

} // namespace code128
#endif

// Our whole path from the data text to the element string; empty when either step refuses.
std::string OurElements(const std::string &text)
{
    const barcode::gs1::Form form = barcode::gs1::Gs1_128(text);
    return barcode::EncodeCode128(form.data, form.start);
}

// Why ours refuses the case, or nothing.
std::optional<std::string> OursRefuses(const Case &row)
{
    try {
        if (OurElements(row.ours).empty()) {
            return "EncodeCode128 refused the form";
        }
    } catch (const std::exception &error) {
        return error.what();
    }
    return std::nullopt;
}

void Ours(benchmark::State &state, const Case &row)
{
    if (const std::optional<std::string> refusal = OursRefuses(row)) {
        state.SkipWithError(refusal->c_str());
        return;
    }
    for (auto _ : state) {
        const barcode::gs1::Form form = barcode::gs1::Gs1_128(row.ours);
        std::string elements = barcode::EncodeCode128(form.data, form.start);
        benchmark::DoNotOptimize(elements);
    }
}

#if BENCH_WITH_ZINT
// Zint's one row of modules as our element string: a bar of w modules is the digit 2w - 1, a space 2w - 2.
std::string ZintElements(const zint_symbol &symbol)
{
    std::string elements;
    for (int column = 0; column < symbol.width;) {
        const auto dark = [&](int at) { return ((symbol.encoded_data[0][at / 8] >> (at % 8)) & 1) != 0; };
        const bool bar = dark(column);
        int end = column;
        while (end < symbol.width && dark(end) == bar) {
            ++end;
        }
        elements += static_cast<char>('0' + 2 * (end - column) - (bar ? 1 : 2));
        column = end;
    }
    return elements;
}

// Why Zint refuses the case or reads otherwise than ours, or nothing.
std::optional<std::string> ZintDisagrees(zint_symbol *symbol, const Case &row)
{
    ZBarcode_Clear(symbol);
    const auto *data = reinterpret_cast<const unsigned char *>(row.zint.data());
    if (ZBarcode_Encode(symbol, data, static_cast<int>(row.zint.size())) >= ZINT_ERROR) {
        return std::string("Zint: ") + symbol->errtxt;
    }
    if (OursRefuses(row)) {
        return std::nullopt; // the "ours" benchmark reports it
    }
    const std::optional<std::string> theirs = code128::Read(ZintElements(*symbol));
    const std::optional<std::string> ours = code128::Read(OurElements(row.ours));
    if (!theirs || !ours || *theirs != *ours) {
        return "Zint's symbol and ours read back otherwise";
    }
    return std::nullopt;
}

void Zint(benchmark::State &state, const Case &row)
{
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_GS1_128;
    if (const std::optional<std::string> disagreement = ZintDisagrees(symbol, row)) {
        state.SkipWithError(disagreement->c_str());
        ZBarcode_Delete(symbol);
        return;
    }
    const auto *data = reinterpret_cast<const unsigned char *>(row.zint.data());
    const int length = static_cast<int>(row.zint.size());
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

void Register()
{
    for (const Case &row : CASES) {
        benchmark::RegisterBenchmark((std::string("ours/") + row.name).c_str(), Ours, row);
#if BENCH_WITH_ZINT
        benchmark::RegisterBenchmark((std::string("zint/") + row.name).c_str(), Zint, row);
#endif
    }
}

void PrintComparison(const std::map<std::string, double> &times)
{
    std::printf("\n");
    for (const Case &row : CASES) {
        const auto zint = times.find(std::string("zint/") + row.name);
        const auto ours = times.find(std::string("ours/") + row.name);
        if (zint == times.end() || ours == times.end() || ours->second <= 0) {
            std::printf("GS1-128 %s: zint/ours = -\n", row.name);
        } else {
            std::printf("GS1-128 %s: zint/ours = %.2f\n", row.name, zint->second / ours->second);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    return bench::RunAndCompare(argc, argv, Register, PrintComparison);
}
