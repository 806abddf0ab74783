// Image batches beside Zint's: the same 1,000 EAN-13 numbers written as PNG files at 2 pixels per module, with the
// human-readable text (Zint draws it too), each file into an empty temporary folder.
//
// - program/...: barcode-encode --batch and `zint --batch --filetype=png --scale=1` run as a user runs them, one
//   child process per run, timed by the CPU time (user + system) the child used, from wait4: start-up included.
// - library/...: our batch path (cli::EncodeBatch) and Zint's ZBarcode_Encode_and_Print on one reused symbol, in
//   this process, timed by this process's CPU time: start-up left out.
//
// After the run a table gives each run's CPU time (the median when --benchmark_repetitions is given) and the ratio
// Zint / ours. A peer is run only when it was found at build time.
#include "ChildProcess.h"
#include "MedianReporter.h"
#include "cli/Encode.h"
#include "cli/Options.h"

#include <benchmark/benchmark.h>

#if BENCH_WITH_ZINT
#include <zint.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int SYMBOLS = 1000;
// Fixed, so that every run and both programs get the same numbers.
constexpr unsigned NUMBER_SEED = 20240613;

// The folder of one benchmark run: the numbers, one per line, and an output folder emptied before each run.
class Workspace
{
public:
    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "barcode-batch-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw fs::filesystem_error("cannot make a temporary folder", pattern,
                                       std::error_code(errno, std::generic_category()));
        }
        root_ = pattern;
        std::mt19937 random(NUMBER_SEED);
        std::uniform_int_distribution<int> digit(0, 9);
        std::ofstream numbers(NumbersFile());
        for (int i = 0; i < SYMBOLS; ++i) {
            std::string number;
            for (int d = 0; d < 12; ++d) {
                number += static_cast<char>('0' + digit(random));
            }
            numbers << number << '\n';
            lines_.push_back(number);
        }
    }
    ~Workspace() { fs::remove_all(root_); }
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    std::string NumbersFile() const { return (root_ / "numbers.txt").string(); }
    std::string ErrorFile() const { return (root_ / "stderr.txt").string(); }
    fs::path OutputFolder() const { return root_ / "out"; }
    const std::vector<std::string> &Lines() const { return lines_; }

    void EmptyOutput() const
    {
        fs::remove_all(OutputFolder());
        fs::create_directory(OutputFolder());
    }

    // An empty string when the run left one PNG file per number, otherwise what is wrong.
    std::string CheckOutput() const
    {
        long long files = 0;
        for (const auto &entry : fs::directory_iterator(OutputFolder())) {
            files += entry.path().extension() == ".png" ? 1 : 0;
        }
        return files == SYMBOLS ? std::string()
                                : std::to_string(files) + " PNG files written, not " + std::to_string(SYMBOLS);
    }

private:
    fs::path root_;
    std::vector<std::string> lines_;
};

Workspace &TheWorkspace()
{
    static Workspace workspace;
    return workspace;
}

// One program run per iteration, timed by the child's CPU time.
void Program(benchmark::State &state, const std::vector<std::string> &args)
{
    const Workspace &workspace = TheWorkspace();
    for (auto _ : state) {
        workspace.EmptyOutput();
        std::string failure;
        const double seconds = bench::RunChild(args, workspace.NumbersFile(), workspace.ErrorFile(), failure);
        if (failure.empty()) {
            failure = workspace.CheckOutput();
        }
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

double ProcessCpuSeconds()
{
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return bench::CpuSeconds(usage);
}

// Our batch path in this process: options parsed as the program parses them, the numbers read from their file.
void OursInProcess(benchmark::State &state)
{
    const Workspace &workspace = TheWorkspace();
    const cli::Options options =
        cli::ParseOptions({"-t", "ean", "-m", "2", "--batch", "-o", (workspace.OutputFolder() / "{n}.png").string()});
    for (auto _ : state) {
        workspace.EmptyOutput();
        std::FILE *in = std::fopen(workspace.NumbersFile().c_str(), "rb");
        std::FILE *out = std::fopen("/dev/null", "wb");
        std::FILE *err = std::fopen(workspace.ErrorFile().c_str(), "wb");
        const double start = ProcessCpuSeconds();
        const int status = cli::EncodeBatch(options, in, out, err);
        const double seconds = ProcessCpuSeconds() - start;
        for (std::FILE *file : {in, out, err}) {
            std::fclose(file);
        }
        const std::string failure =
            status != 0 ? "the batch failed: " + bench::FirstLineOf(workspace.ErrorFile()) : workspace.CheckOutput();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

#if BENCH_WITH_ZINT
// Zint's library as its batch mode uses it: one symbol, cleared and given the next number and file name.
void ZintInProcess(benchmark::State &state)
{
    const Workspace &workspace = TheWorkspace();
    zint_symbol *symbol = ZBarcode_Create();
    for (auto _ : state) {
        workspace.EmptyOutput();
        std::string failure;
        const double start = ProcessCpuSeconds();
        for (std::size_t i = 0; i < workspace.Lines().size() && failure.empty(); ++i) {
            ZBarcode_Clear(symbol);
            symbol->symbology = BARCODE_EANX;
            symbol->scale = 1;
            const std::string file = (workspace.OutputFolder() / (std::to_string(i + 1) + ".png")).string();
            std::snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
            const std::string &line = workspace.Lines()[i];
            if (ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char *>(line.data()),
                                          static_cast<int>(line.size()), 0) >= ZINT_ERROR) {
                failure = symbol->errtxt;
            }
        }
        const double seconds = ProcessCpuSeconds() - start;
        if (failure.empty()) {
            failure = workspace.CheckOutput();
        }
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    ZBarcode_Delete(symbol);
}
#endif

// Runs long enough to steady the figure, short enough for `make bench`: each run writes a thousand files.
constexpr int ITERATIONS = 3;

void Register()
{
    const std::string pattern = (TheWorkspace().OutputFolder() / "{n}.png").string();
    benchmark::RegisterBenchmark(
        "program/ours", Program,
        std::vector<std::string>{BARCODE_ENCODE, "-t", "ean", "-m", "2", "--batch", "-o", pattern})
        ->Iterations(ITERATIONS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
#ifdef ZINT_PROGRAM
    const std::string zintPattern = (TheWorkspace().OutputFolder() / "~~~~.png").string();
    // --scale=1 is 2 pixels per module in Zint's raster output; its text is on by default.
    benchmark::RegisterBenchmark("program/zint", Program,
                                 std::vector<std::string>{ZINT_PROGRAM, "-b", "13", "--batch", "--filetype=png",
                                                          "--scale=1", "-o", zintPattern, "-i",
                                                          TheWorkspace().NumbersFile()})
        ->Iterations(ITERATIONS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
#endif
    benchmark::RegisterBenchmark("library/ours", OursInProcess)
        ->Iterations(ITERATIONS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
#if BENCH_WITH_ZINT
    benchmark::RegisterBenchmark("library/zint", ZintInProcess)
        ->Iterations(ITERATIONS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
#endif
}

void PrintCell(const std::map<std::string, double> &times, const std::string &name)
{
    const auto it = times.find(name);
    if (it == times.end()) {
        std::printf(" %10s", "-");
    } else {
        std::printf(" %10.1f", it->second / 1e6);
    }
}

void PrintRow(const std::map<std::string, double> &times, const std::string &kind)
{
    std::printf("%-8s", kind.c_str());
    PrintCell(times, kind + "/ours");
    PrintCell(times, kind + "/zint");
    const auto ours = times.find(kind + "/ours");
    const auto zint = times.find(kind + "/zint");
    if (ours != times.end() && zint != times.end() && ours->second > 0) {
        std::printf(" %9.2fx", zint->second / ours->second);
    }
    std::printf("\n");
}

void PrintComparison(const std::map<std::string, double> &times)
{
    std::printf("\n%d EAN-13 PNG files at 2 pixels per module, with text: CPU milliseconds\n", SYMBOLS);
    std::printf("%-8s %10s %10s %10s\n", "", "ours", "Zint", "Zint/ours");
    PrintRow(times, "program");
    PrintRow(times, "library");
}

} // namespace

int main(int argc, char **argv)
{
    return bench::RunAndCompare(argc, argv, Register, PrintComparison);
}
