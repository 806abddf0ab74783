// One symbol made by a whole program run, as a shell loop or a web back end asks for it: EAN-13 490123456789 at 2
// pixels per module, with the human-readable text, written by `barcode-encode -o` and by `zint -o` as PNG, SVG and
// PDF (Zint writes no PDF: ours is set against its EPS, the other printer's format it writes, and its SVG).
//
// Each iteration starts the program, waits for it and is timed by the CPU time (user + system) the child used,
// from wait4: start-up, dynamic loading and writing the file included, which is most of what such a caller pays.
// After the run one line per format gives the ratio Zint / ours (of the medians when --benchmark_repetitions is
// given). Zint is run only when its program was found at build time.
#include "ChildProcess.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char *DATA = "490123456789";

// The temporary folder the symbols are written into, and the programs' standard error kept for the reason of a
// failure.
class Workspace
{
public:
    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "barcode-oneshot-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw fs::filesystem_error("cannot make a temporary folder", pattern,
                                       std::error_code(errno, std::generic_category()));
        }
        root_ = pattern;
    }
    ~Workspace() { fs::remove_all(root_); }
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    std::string File(const std::string &extension) const { return (root_ / ("x." + extension)).string(); }
    std::string ErrorFile() const { return (root_ / "stderr.txt").string(); }

private:
    fs::path root_;
};

Workspace &TheWorkspace()
{
    static Workspace workspace;
    return workspace;
}

// One program run per iteration, timed by the child's CPU time. The file is removed first, so that a run that
// wrote nothing is not passed by the file of the run before.
void Program(benchmark::State &state, const std::vector<std::string> &args, const std::string &file)
{
    for (auto _ : state) {
        fs::remove(file);
        std::string failure;
        const double seconds = bench::RunChild(args, "/dev/null", TheWorkspace().ErrorFile(), failure);
        std::error_code error;
        if (failure.empty() && (fs::file_size(file, error) == 0 || error)) {
            failure = file + ": not written";
        }
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Enough runs for a steady median, few enough for `make bench`: with five repetitions, 4,500 program runs take under
// a minute on two busy cores.
constexpr int ITERATIONS = 150;

void Register(const std::string &name, const std::vector<std::string> &args, const std::string &file)
{
    benchmark::RegisterBenchmark(name.c_str(), Program, args, file)
        ->Iterations(ITERATIONS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void RegisterAll()
{
    const Workspace &workspace = TheWorkspace();
    for (const std::string extension : {"png", "svg", "pdf"}) {
        const std::string file = workspace.File(extension);
        Register(extension + "/ours", {BARCODE_ENCODE, "-t", "ean", "-m", "2", "-o", file, DATA}, file);
#ifdef ZINT_PROGRAM
        // Zint has no PDF writer; EPS is its other format for a printer. It takes the format from the extension,
        // and --scale=1 is 2 pixels per module in its raster output; its text is on by default.
        const std::string zintExtension = extension == "pdf" ? "eps" : extension;
        const std::string zintFile = workspace.File(zintExtension);
        Register(zintExtension + "/zint", {ZINT_PROGRAM, "-b", "13", "-d", DATA, "--scale=1", "-o", zintFile},
                 zintFile);
#endif
    }
}

void PrintRatio(const std::map<std::string, double> &times, const char *format, const std::string &zint,
                const std::string &ours)
{
    const auto z = times.find(zint);
    const auto o = times.find(ours);
    if (z == times.end() || o == times.end() || o->second <= 0) {
        std::printf("one symbol as a program, %s = -\n", format);
    } else {
        std::printf("one symbol as a program, %s = %.2f\n", format, z->second / o->second);
    }
}

void PrintComparison(const std::map<std::string, double> &times)
{
    std::printf("\n");
    PrintRatio(times, "PNG: zint/ours", "png/zint", "png/ours");
    PrintRatio(times, "SVG: zint/ours", "svg/zint", "svg/ours");
    PrintRatio(times, "PDF: zint EPS/ours", "eps/zint", "pdf/ours");
    PrintRatio(times, "PDF: zint SVG/ours", "svg/zint", "pdf/ours");
}

} // namespace

int main(int argc, char **argv)
{
    return bench::RunAndCompare(argc, argv, RegisterAll, PrintComparison);
}
