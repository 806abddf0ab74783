// Address lists to customer barcodes and label sheets: 10,000 addresses extracted by the address library, 1,000
// labels laid out and written as one PDF by the print library (its size reported as a counter), and the whole
// program run, barcode-encode --addresses LIST.csv --labels -o labels.pdf, on lists of 1,000 and 100,000 rows, timed
// by the CPU time the child used, with its peak resident set.
#include "ChildProcess.h"

#include "address/address.h"
#include "barcode/barcode.h"
#include "print/print.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Row
{
    const char *postalCode;
    const char *address;
    const char *address2;
    const char *company;
    const char *name;
};

// Japan Post's worked examples, as an address list holds them.
constexpr std::array<Row, 5> ROWS = {{
    {"100-0013", "東京都千代田区霞が関1丁目3番2号", "郵便プラザ503室", "日本郵便株式会社", "郵便 太郎"},
    {"110-0016", "東京都台東区台東5-6-3", "ABCビル10F", "", "台東 花子"},
    {"198-0036", "東京都青梅市河辺町十一丁目六番地一号", "郵便タワー601", "青梅商事", ""},
    {"080-0831", "北海道帯広市稲田町南七線 西28", "", "", "帯広 一郎"},
    {"623-0011", "京都府綾部市青野町綾部6-7", "LプラザB106", "", "綾部 次郎"},
}};
constexpr int EXTRACTED = 10000;
constexpr int LABELS = 1000;

void BM_Extract10000Addresses(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < EXTRACTED; ++i) {
            const Row &row = ROWS[static_cast<std::size_t>(i) % ROWS.size()];
            benchmark::DoNotOptimize(
                barcode::address::ExtractCustomerData(row.postalCode, std::string(row.address) + " " + row.address2));
        }
    }
    state.SetItemsProcessed(state.iterations() * EXTRACTED);
}
BENCHMARK(BM_Extract10000Addresses)->Unit(benchmark::kMillisecond);

void BM_Pdf1000Labels(benchmark::State &state)
{
    std::vector<barcode::print::AddressLabel> labels;
    for (int i = 0; i < LABELS; ++i) {
        const Row &row = ROWS[static_cast<std::size_t>(i) % ROWS.size()];
        const std::string data =
            barcode::address::ExtractCustomerData(row.postalCode, std::string(row.address) + " " + row.address2).data;
        labels.push_back({row.postalCode,
                          {row.address, row.address2},
                          row.company,
                          row.name,
                          barcode::EncodeCustomer(data + std::string(21, ' '))});
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = barcode::print::LabelsPdf({}, labels, {}).size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Pdf1000Labels)->Unit(benchmark::kMillisecond);

// A list of rows made of the worked examples, in folder.
std::string WriteList(const fs::path &folder, int rows)
{
    fs::create_directories(folder);
    const std::string list = (folder / "list.csv").string();
    std::ofstream file(list, std::ios::binary);
    file << "郵便番号,住所,住所2,会社名,氏名\n";
    for (int i = 0; i < rows; ++i) {
        const Row &row = ROWS[static_cast<std::size_t>(i) % ROWS.size()];
        file << row.postalCode << ',' << row.address << ',' << row.address2 << ',' << row.company << ',' << row.name
             << '\n';
    }
    return list;
}

// barcode-encode --labels on a list of rows, timed by its CPU time; the PDF's size and the program's peak resident
// set as counters.
void RunLabels(benchmark::State &state, int rows)
{
    const fs::path folder = fs::temp_directory_path() / "barcode-labels-bench";
    const std::string list = WriteList(folder, rows);
    const std::vector<std::string> args = {BARCODE_ENCODE, "--addresses", list,
                                           "--labels",     "-o",          (folder / "labels.pdf").string()};
    long peakKilobytes = 0;
    for (auto _ : state) {
        std::string failure;
        const double seconds =
            bench::RunChild(args, "/dev/null", (folder / "stderr.txt").string(), failure, &peakKilobytes);
        if (seconds < 0) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code error;
    state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(folder / "labels.pdf", error));
    state.counters["peak_rss_mb"] = static_cast<double>(peakKilobytes) / 1024;
    fs::remove_all(folder, error);
}

void BM_Program1000Labels(benchmark::State &state)
{
    RunLabels(state, LABELS);
}
BENCHMARK(BM_Program1000Labels)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sheets are written a page at a time: memory stays within 64 MB however many rows there are.
void BM_Program100000Labels(benchmark::State &state)
{
    RunLabels(state, 100 * LABELS);
}
BENCHMARK(BM_Program100000Labels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
