// The whole display request of the test window, per symbology at magnification x2: clearing the 547 x 99
// picture, reading the controls, encoding and drawing, as DispClick does it on a press of Disp. The window runs on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise. After the run a table gives each request's time
// (the median when --benchmark_repetitions is given) against the 50 microsecond goal.
#include "MedianReporter.h"
#include "window/ErrorReport.h"
#include "window/Test1.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double GOAL_NANOSECONDS = 50000;

// One request: the symbology's index in CB01, then the fields as a user would set them after picking it.
struct Request
{
    const char *name;
    int index;
    const char *data;
    const char *start;
    const char *stop;
    bool check;
};

const std::vector<Request> REQUESTS = {
    {"nothing selected", -1, "", "", "", false}, {"EAN-13", 0, "490123456789", "", "", false},
    {"EAN-8", 0, "4901234", "", "", false},      {"Code 39", 1, "CODE39", "*", "*", false},
    {"Code 128", 2, "Code 128", "B", "", false}, {"NW-7", 3, "123", "A", "B", false},
    {"ITF", 4, "123456", "", "", false},         {"customer", 5, "1234567", "", "", false},
};

TForm1 *form = nullptr;

void DisplayRequest(benchmark::State &state, const Request &request)
{
    form->CB01->setCurrentIndex(request.index);
    form->Edit1->setText(QString::fromUtf8(request.data));
    form->Edit2->setText(QString::fromUtf8(request.start));
    form->Edit3->setText(QString::fromUtf8(request.stop));
    form->CHB1->setChecked(request.check);
    form->CB02->setCurrentIndex(1);
    for (auto _ : state) {
        form->DispClick(form->Disp);
    }
}

// Code 128 set B text of the given length through the whole request; the drawing clips at the picture's edge,
// so what grows with the length is the reading, the encoding and the walk over the element string.
void Code128Length(benchmark::State &state)
{
    const std::string unit = "Code 128 ";
    std::string data;
    while (data.size() < static_cast<std::size_t>(state.range(0))) {
        data += unit;
    }
    data.resize(static_cast<std::size_t>(state.range(0)));
    form->CB01->setCurrentIndex(2);
    form->Edit1->setText(QString::fromStdString(data));
    form->Edit2->setText(QStringLiteral("B"));
    form->CB02->setCurrentIndex(1);
    for (auto _ : state) {
        form->DispClick(form->Disp);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void PrintSummary(const std::map<std::string, double> &times)
{
    std::printf("\n%-18s %12s   goal %.0f us\n", "display request x2", "us", GOAL_NANOSECONDS / 1000);
    for (const Request &request : REQUESTS) {
        const auto it = times.find(std::string("display/") + request.name);
        if (it != times.end()) {
            std::printf("%-18s %12.1f   %s\n", request.name, it->second / 1000,
                        it->second < GOAL_NANOSECONDS ? "met" : "missed");
        }
    }
    for (const long long length : {10LL, 1000LL, 1000000LL}) {
        const auto it = times.find("display/Code 128 length/" + std::to_string(length));
        if (it != times.end()) {
            std::printf("Code 128, %7lld bytes: %12.1f us, %.1f ns per byte\n", length, it->second / 1000,
                        it->second / length);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    TForm1 window;
    form = &window;
    window.show();
    // Every request here is valid; an error would show in the output rather than in a box.
    window::SetExceptionReport([](const std::string &text) { std::fprintf(stderr, "error: %s\n", text.c_str()); });
    for (const Request &request : REQUESTS) {
        benchmark::RegisterBenchmark((std::string("display/") + request.name).c_str(), DisplayRequest, request)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("display/Code 128 length", Code128Length)
        ->Arg(10)
        ->Arg(1000)
        ->Arg(1000000)
        ->Unit(benchmark::kMicrosecond);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    form = nullptr;
    PrintSummary(reporter.nanoseconds);
    return 0;
}
