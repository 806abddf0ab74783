// scan_sweep: the print-and-scan sweep. Draws every symbol case by our print layout and by Zint, degrades each
// picture over the sweep's levels, asks zxing-cpp and ZBar to read it, and writes the points (points.csv), the read
// rates (rates.tsv) and the summary (summary.md) into a folder. Exits with status 1 when a reader fails an undegraded
// picture that it must read (sweep::MustRead), and with 2 on bad usage.
//
//   scan_sweep [--smoke] OUT_DIR
#include "sweep_plan.h"
#include "sweep_report.h"

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

void WriteFile(const std::string &path, void (*write)(const sweep::Plan &, std::ostream &), const sweep::Plan &plan)
{
    std::ofstream file(path);
    write(plan, file);
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Every picture that must read read by every reader, or the failures on standard error.
bool MustReadPointsRead(const sweep::Plan &plan)
{
    bool all = true;
    for (const sweep::Point &point : plan.points) {
        for (std::size_t reader = 0; reader < point.reads.size(); ++reader) {
            if (sweep::MustRead(plan, point) && !point.reads[reader]) {
                const sweep::Picture &picture = plan.pictures[point.picture];
                std::cerr << "scan_sweep: " << sweep::ReaderName(sweep::READERS[reader]) << " did not read "
                          << sweep::SymbolCases()[picture.symbolCase].expected << " (" << picture.source << ", "
                          << picture.moduleDots << " px/module, " << sweep::Axes()[point.axis].name << ")\n";
                all = false;
            }
        }
    }
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = argc == 3 && std::string(argv[1]) == "--smoke";
    if (argc != 2 && !smoke) {
        std::cerr << "Usage: scan_sweep [--smoke] OUT_DIR\n";
        return 2;
    }
    const std::string outDir = argv[argc - 1];
    try {
        sweep::Plan plan = sweep::MakePlan(smoke);
        sweep::RunPoints(plan, std::thread::hardware_concurrency());
        WriteFile(outDir + "/points.csv", sweep::WritePoints, plan);
        WriteFile(outDir + "/rates.tsv", sweep::WriteRates, plan);
        WriteFile(outDir + "/summary.md", sweep::WriteSummary, plan);
        std::cout << "scan_sweep: " << plan.pictures.size() << " pictures, " << plan.points.size() << " points, "
                  << 2 * plan.points.size() << " readings\n";
        return MustReadPointsRead(plan) ? 0 : 1;
    } catch (const std::exception &error) {
        std::cerr << "scan_sweep: " << error.what() << '\n';
        return 1;
    }
}
