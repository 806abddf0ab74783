#include "support/zint_encoder.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace peer {
namespace {

struct ZintDelete
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

// Zint keeps each row of the grid as bits, eight modules to a byte, the first module in the lowest bit.
bool Dark(const zint_symbol &symbol, int row, int column)
{
    return ((symbol.encoded_data[row][column / 8] >> (column % 8)) & 1) != 0;
}

} // namespace

ZintSymbol ZintEncode(int symbology, std::string_view data, int option2, int inputMode)
{
    const std::unique_ptr<zint_symbol, ZintDelete> symbol(ZBarcode_Create());
    symbol->symbology = symbology;
    symbol->option_2 = option2;
    symbol->input_mode = inputMode;
    ZintSymbol out;
    out.status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.data()),
                                 static_cast<int>(data.size()));
    out.message = symbol->errtxt;
    if (out.status >= ZINT_ERROR) {
        return out;
    }
    for (int row = 0; row < symbol->rows; ++row) {
        std::string modules;
        for (int column = 0; column < symbol->width; ++column) {
            modules += Dark(*symbol, row, column) ? '1' : '0';
        }
        out.rows.push_back(std::move(modules));
    }
    return out;
}

std::vector<int> Runs(std::string_view modules)
{
    const std::size_t first = modules.find('1');
    const std::size_t last = modules.rfind('1');
    std::vector<int> runs;
    if (first == std::string_view::npos) {
        return runs;
    }
    for (std::size_t i = first; i <= last;) {
        std::size_t end = i;
        while (end <= last && modules[end] == modules[i]) {
            ++end;
        }
        runs.push_back(static_cast<int>(end - i));
        i = end;
    }
    return runs;
}

std::string LinearModules(std::string_view elements)
{
    std::string modules;
    for (const char c : elements) {
        const int v = c - '0';
        modules.append(static_cast<std::size_t>(v / 2 + 1), v % 2 == 1 ? '1' : '0');
    }
    return modules;
}

std::string NarrowWide(const std::vector<int> &runs)
{
    if (runs.empty()) {
        return {};
    }
    const auto [narrowest, widest] = std::minmax_element(runs.begin(), runs.end());
    std::string out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i] != *narrowest && runs[i] != *widest) {
            return {};
        }
        out += i % 2 == 0 ? 'B' : 'S';
        out += runs[i] == *narrowest ? 'n' : 'w';
    }
    return out;
}

std::string FourStateMasks(const std::vector<std::string> &rows)
{
    std::string masks;
    if (rows.size() != 3) {
        return masks;
    }
    for (std::size_t column = 0; column < rows[0].size(); ++column) {
        const int mask =
            (rows[0][column] == '1' ? 4 : 0) + (rows[1][column] == '1' ? 2 : 0) + (rows[2][column] == '1' ? 1 : 0);
        masks += static_cast<char>('0' + mask);
    }
    return masks;
}

} // namespace peer
