// barcode-encode --batch run as a program, on the input a batch meets in practice: byte order marks, bytes that are
// not UTF-8, NULs, lines far too long, files that cannot be written, many threads, a terminal or not. Expected
// element strings are the worked examples written out by hand; a failed line's message is the tool's own wording.

#include "support/worked_examples.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using support::EAN8_4901234;

const std::string FAILED_1 = "1 line(s) failed\n";
const std::string TOO_LONG = "longer than 1048576 bytes, the longest line a batch takes";
constexpr std::size_t MAX_LINE = 1048576;
// The tool reads its input in blocks of a megabyte.
constexpr std::size_t BLOCK = 1048576;
// A run that takes longer than this has hung.
constexpr auto RUN_LIMIT = std::chrono::seconds(60);
// The user and group "nobody", whom a test that runs as root runs the tool as when permissions must count.
constexpr uid_t UNPRIVILEGED = 65534;

// A folder of its own for each test, removed afterwards.
class Folder
{
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "barcode-batch-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    bool Valid() const { return !path_.empty(); }
    std::string operator/(const std::string &name) const { return (path_ / name).string(); }
    const fs::path &Path() const { return path_; }

    // The names in the folder, sorted.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    fs::path path_;
};

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string &path, const std::string &data)
{
    std::ofstream(path, std::ios::binary) << data;
}

// How the tool is started: its arguments and input, and what its surroundings are like.
struct Launch
{
    Launch(std::vector<std::string> toolArgs, std::string toolInput = {})
        : args(std::move(toolArgs)), input(std::move(toolInput))
    {
    }

    std::vector<std::string> args;
    std::string input;
    // Standard input from this file instead, for an input too large to hold in the test's memory: the tool's peak
    // memory, read after it ends, counts the test's own from before the tool started.
    std::string inputPath;
    // The input arrives in two halves, this long apart, through a pipe, as from a slow producer.
    std::chrono::milliseconds pause{0};
    // Standard error is a terminal (a pseudo-terminal whose other end the test reads).
    bool terminal = false;
    // The largest file the tool may write, as a full disk allows no more (RLIMIT_FSIZE); 0 for no limit. The tool
    // must itself keep the signal that a write past it raises from ending it.
    rlim_t fileSizeLimit = 0;
    // Standard output to this file, such as /dev/full, instead of a file the test reads back.
    std::string outPath;
    // Run as a user without privileges when the test runs as root, whom file permissions do not stop.
    bool unprivileged = false;
    // Called with the tool's process number while it runs, such as to send it a signal.
    std::function<void(pid_t)> whileRunning;
};

struct Outcome
{
    int status = -1;
    std::string out;
    std::string err;
    long peakKilobytes = 0;
};

// Standard error's terminal: the test keeps the controlling end and reads what the tool shows.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        controller_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (controller_ >= 0 && ::fcntl(controller_, F_SETFD, FD_CLOEXEC) == 0 && ::grantpt(controller_) == 0 &&
            ::unlockpt(controller_) == 0) {
            device_ = ::ptsname(controller_);
        }
    }
    ~PseudoTerminal()
    {
        if (controller_ >= 0) {
            ::close(controller_);
        }
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    const std::string &Device() const { return device_; }

    // What was written to the terminal, once the tool has ended (a read then fails with EIO).
    std::string Shown() const
    {
        std::string shown;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(controller_, buffer, sizeof buffer)) > 0) {
            shown.append(buffer, static_cast<std::size_t>(got));
        }
        return shown;
    }

private:
    int controller_ = -1;
    std::string device_;
};

// In the child between fork and exec, so only calls that are safe there: the descriptors, the limit, exec.
[[noreturn]] void StartTool(const Launch &launch, int in, int out, int err, const std::vector<char *> &argv)
{
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (launch.fileSizeLimit > 0) {
        const rlimit limit = {launch.fileSizeLimit, launch.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (launch.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(UNPRIVILEGED) != 0 || ::setuid(UNPRIVILEGED) != 0)) {
        ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

void FeedSlowly(int pipeEnd, const Launch &launch)
{
    const std::size_t half = launch.input.size() / 2;
    if (::write(pipeEnd, launch.input.data(), half) == static_cast<ssize_t>(half)) {
        std::this_thread::sleep_for(launch.pause);
        const std::size_t rest = launch.input.size() - half;
        EXPECT_EQ(::write(pipeEnd, launch.input.data() + half, rest), static_cast<ssize_t>(rest));
    }
    ::close(pipeEnd);
}

// Waits for the child, killing it past RUN_LIMIT; its exit status (-1 when it did not exit) and peak memory.
void Await(pid_t pid, Outcome &outcome)
{
    const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
    int status = 0;
    rusage usage = {};
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            ADD_FAILURE() << "barcode-encode did not end within " << RUN_LIMIT.count() << " s";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakKilobytes = usage.ru_maxrss;
}

// Runs barcode-encode; standard output and error are files in folder, and so is the input unless it is fed slowly.
// Started with fork and exec rather than QProcess (support/tool_run.h): a batch's surroundings need a terminal on
// standard error, a pipe fed with a pause, a file size limit and the tool's peak memory.
Outcome RunTool(const Launch &launch, const Folder &folder)
{
    std::vector<std::string> args = {BARCODE_ENCODE};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<char *> argv;
    for (std::string &arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const PseudoTerminal terminal;
    // Every descriptor closes on exec, so that the tool holds only its three streams: a pipe end left open in it
    // would keep its input from ever ending.
    int slowInput[2] = {-1, -1};
    if (launch.pause.count() > 0 && ::pipe2(slowInput, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const std::string inputPath = launch.inputPath.empty() ? folder / "stdin" : launch.inputPath;
    if (launch.inputPath.empty()) {
        WriteFile(inputPath, launch.pause.count() > 0 ? std::string() : launch.input);
    }
    const int in = slowInput[0] >= 0 ? slowInput[0] : ::open(inputPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = launch.outPath.empty()
                        ? ::open((folder / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                        : ::open(launch.outPath.c_str(), O_WRONLY | O_CLOEXEC);
    const int err = launch.terminal
                        ? ::open(terminal.Device().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)
                        : ::open((folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Outcome outcome;
    if (in < 0 || out < 0 || err < 0) {
        ADD_FAILURE() << "cannot set up the tool's standard streams";
        return outcome;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        StartTool(launch, in, out, err, argv);
    }
    for (const int fd : {in, out, err}) {
        ::close(fd);
    }
    if (slowInput[1] >= 0) {
        FeedSlowly(slowInput[1], launch);
    }
    if (launch.whileRunning) {
        launch.whileRunning(pid);
    }
    Await(pid, outcome);
    outcome.out = ReadFile(folder / "stdout");
    outcome.err = launch.terminal ? terminal.Shown() : ReadFile(folder / "stderr");
    return outcome;
}

std::string Repeated(const std::string &text, std::size_t times)
{
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// Whole lines that fill the first block the tool reads exactly, so that what follows starts its second block.
std::string BlockOfLines(const std::string &line)
{
    return Repeated(line, BLOCK / line.size());
}

std::string Lines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) {
        text += line + "\n";
    }
    return text;
}

// --- Bad input ---------------------------------------------------------------------------------------------------

struct InputCase
{
    const char *name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string err;
};

const std::vector<InputCase> INPUT_CASES = {
    {"a byte order mark before the first line is dropped",
     {"-t", "ean", "--batch"},
     "\xEF\xBB\xBF"
     "4901234\n4901234\n",
     0,
     Lines({EAN8_4901234, EAN8_4901234}),
     ""},
    {"a byte order mark alone is no line", {"-t", "ean", "--batch"}, "\xEF\xBB\xBF", 0, "", ""},
    {"not valid UTF-8 fails alone: a byte that starts nothing",
     {"-t", "ean", "--batch"},
     "4901234\n49\xFF"
     "01234\n4901234\n",
     1,
     Lines({EAN8_4901234, "", EAN8_4901234}),
     "line 2: not valid UTF-8 (byte 3)\n" + FAILED_1},
    {"not valid UTF-8: a sequence cut short by the line end",
     {"-t", "ean", "--batch"},
     "4901234\xE3\x81\n",
     1,
     "\n",
     "line 1: not valid UTF-8 (byte 8)\n" + FAILED_1},
    {"not valid UTF-8: an overlong slash",
     {"-t", "ean", "--batch"},
     "\xC0\xAF\n",
     1,
     "\n",
     "line 1: not valid UTF-8 (byte 1)\n" + FAILED_1},
    {"not valid UTF-8: a UTF-16 surrogate",
     {"-t", "ean", "--batch"},
     "\xED\xA0\x80\n",
     1,
     "\n",
     "line 1: not valid UTF-8 (byte 1)\n" + FAILED_1},
    {"not valid UTF-8: past U+10FFFF",
     {"-t", "ean", "--batch"},
     "\xF4\x90\x80\x80\n",
     1,
     "\n",
     "line 1: not valid UTF-8 (byte 1)\n" + FAILED_1},
    {"a byte order mark after the start is a character like any other, and Shift_JIS has none",
     {"-t", "ean", "--batch"},
     "4901234\n\xEF\xBB\xBF"
     "4901234\n",
     1,
     Lines({EAN8_4901234, ""}),
     "line 2: '\xEF\xBB\xBF' は Shift_JIS で表せない文字です.\n" + FAILED_1},
    {"a byte order mark in the middle of a line is a character too",
     {"-t", "ean", "--batch"},
     "49\xEF\xBB\xBF"
     "01234\n4901234\n",
     1,
     Lines({"", EAN8_4901234}),
     "line 1: '\xEF\xBB\xBF' は Shift_JIS で表せない文字です.\n" + FAILED_1},
    {"a byte order mark that starts the input's second megabyte is data, not a new start",
     {"-t", "ean", "--batch"},
     BlockOfLines("4901234\n") + "\xEF\xBB\xBF"
                                 "4901234\n",
     1,
     Repeated(EAN8_4901234 + "\n", BLOCK / 8) + "\n",
     "line " + std::to_string(BLOCK / 8 + 1) + ": '\xEF\xBB\xBF' は Shift_JIS で表せない文字です.\n" + FAILED_1},
    {"a NUL fails alone",
     {"-t", "ean", "--batch"},
     "4901234\n4901\0"
     "234\n4901234\n"s,
     1,
     Lines({EAN8_4901234, "", EAN8_4901234}),
     "line 2: holds a NUL byte (byte 5)\n" + FAILED_1},
    {"failed lines are counted and reported in line order",
     {"-t", "ean", "--batch"},
     "\xFF\n4901234\n\0\n"s,
     1,
     Lines({"", EAN8_4901234, ""}),
     "line 1: not valid UTF-8 (byte 1)\nline 3: holds a NUL byte (byte 1)\n2 line(s) failed\n"},
    {"a line of the longest length is encoded whole: start, one character per byte, check, stop",
     {"-t", "code128", "--batch"},
     std::string(MAX_LINE, 'A') + "\n",
     0,
     std::string(6 * (MAX_LINE + 2) + 7, '?') + "\n",
     ""},
    {"a CR before the LF does not count towards the length",
     {"-t", "code128", "--batch"},
     std::string(MAX_LINE, 'A') + "\r\n",
     0,
     std::string(6 * (MAX_LINE + 2) + 7, '?') + "\n",
     ""},
    {"one byte more fails alone, the lines around it are encoded",
     {"-t", "ean", "--batch"},
     "4901234\n" + std::string(MAX_LINE + 1, '1') + "\n4901234",
     1,
     Lines({EAN8_4901234, "", EAN8_4901234}),
     "line 2: " + TOO_LONG + "\n" + FAILED_1},
};

// "?" in an expected output stands for any element digit: the Code 128 rows check the length of the element string,
// which tells whether every byte of the line was encoded.
bool OutputMatches(const std::string &actual, const std::string &expected)
{
    return actual.size() == expected.size() &&
           std::equal(actual.begin(), actual.end(), expected.begin(),
                      [](char a, char e) { return e == '?' ? a >= '0' && a <= '9' : a == e; });
}

TEST(BatchInput, BadLinesFailAloneWithTheirLineNumber)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    for (const InputCase &row : INPUT_CASES) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = RunTool({row.args, row.input}, folder);
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_TRUE(OutputMatches(outcome.out, row.out)) << outcome.out.substr(0, 200);
        EXPECT_EQ(outcome.err, row.err);
    }
}

// A hundred megabytes on one line between two good ones: refused as it is read, without being kept in memory.
TEST(BatchInput, HundredMegabyteLineFailsAloneWithoutBeingKept)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string input = folder / "input";
    {
        std::ofstream file(input, std::ios::binary);
        file << "4901234\n";
        const std::string megabyte(1 << 20, '1');
        for (int i = 0; i < 100; ++i) {
            file << megabyte;
        }
        file << "\n4901234\n";
    }
    Launch launch{{"-t", "ean", "--batch"}};
    launch.inputPath = input;
    const Outcome outcome = RunTool(launch, folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, Lines({EAN8_4901234, "", EAN8_4901234}));
    EXPECT_EQ(outcome.err, "line 2: " + TOO_LONG + "\n" + FAILED_1);
    // The program and its libraries take some 15 MB, some 65 MB under the address sanitizer; a line held whole
    // would take its own hundred on top of that.
    EXPECT_LT(outcome.peakKilobytes, 100 * 1024);
}

// --- -j ----------------------------------------------------------------------------------------------------------

struct JobsUsageCase
{
    const char *name;
    std::vector<std::string> args;
    std::string err;
};

const std::vector<JobsUsageCase> JOBS_USAGE_CASES = {
    {"no threads", {"-t", "ean", "--batch", "-j", "0"}, "-j takes a whole number from 1 to 256, not '0'"},
    {"too many", {"-t", "ean", "--batch", "-j", "257"}, "-j takes a whole number from 1 to 256, not '257'"},
    {"not a number", {"-t", "ean", "--batch", "-j", "two"}, "-j takes a whole number from 1 to 256, not 'two'"},
    {"missing", {"-t", "ean", "--batch", "-j"}, "-j needs a value"},
    {"without --batch", {"-t", "ean", "-j", "2", "4901234"}, "-j spreads a batch over threads; it needs --batch"},
};

TEST(BatchJobs, BadThreadCountsAreUsageErrors)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    for (const JobsUsageCase &row : JOBS_USAGE_CASES) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = RunTool({row.args, "4901234\n"}, folder);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind("barcode-encode: " + row.err + "\n", 0), 0u) << outcome.err;
    }
}

// Different numbers on every line, with lines that fail spread over several chunks of work, the last line among them.
std::string NumberedInput(int lines, const std::set<int> &bad)
{
    std::string input;
    for (int line = 1; line <= lines; ++line) {
        input += bad.count(line) != 0 ? std::string("\xFF") : std::to_string(4900000 + line % 100000);
        input += '\n';
    }
    return input;
}

std::string FailureReport(const std::set<int> &bad)
{
    std::string report;
    for (const int line : bad) {
        report += "line " + std::to_string(line) + ": not valid UTF-8 (byte 1)\n";
    }
    return report + std::to_string(bad.size()) + " line(s) failed\n";
}

TEST(BatchJobs, ElementStringsAndErrorsKeepTheLineOrder)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const int lines = 30000;
    const std::set<int> bad = {1, 4096, 4097, 12289, 20000, lines};
    const std::string input = NumberedInput(lines, bad);
    const Outcome one = RunTool({{"-t", "ean", "--batch", "-j", "1"}, input}, folder);
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.err, FailureReport(bad));
    ASSERT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), lines);
    for (const char *jobs : {"2", "7"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        const Outcome many = RunTool({{"-t", "ean", "--batch", "-j", jobs}, input}, folder);
        EXPECT_EQ(many.status, 1);
        EXPECT_TRUE(many.out == one.out) << "standard output differs from -j 1's";
        EXPECT_EQ(many.err, one.err);
    }
}

TEST(BatchJobs, ImageFilesAreTheSameWithManyThreads)
{
    const Folder one;
    const Folder many;
    ASSERT_TRUE(one.Valid() && many.Valid());
    const std::set<int> bad = {3, 17, 40};
    const std::string input = NumberedInput(40, bad);
    const Outcome oneRun = RunTool({{"-t", "ean", "--batch", "-j", "1", "-o", one / "{n}.png"}, input}, one);
    const Outcome manyRun = RunTool({{"-t", "ean", "--batch", "-j", "4", "-o", many / "{n}.png"}, input}, many);
    EXPECT_EQ(oneRun.status, 1);
    EXPECT_EQ(manyRun.status, 1);
    EXPECT_EQ(oneRun.err, FailureReport(bad));
    EXPECT_EQ(manyRun.err, oneRun.err);
    for (int line = 1; line <= 40; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        const std::string name = std::to_string(line) + ".png";
        const std::string file = ReadFile(one / name);
        EXPECT_EQ(file.empty(), bad.count(line) != 0);
        EXPECT_TRUE(file == ReadFile(many / name)) << "the file differs from -j 1's";
    }
}

// --- Files that cannot be written ----------------------------------------------------------------------------------

// What is in the way, made in folder before the run; the pattern for -o; and the reason the system gives.
struct WriteCase
{
    const char *name;
    std::string pattern;
    std::string reason;
};

const std::vector<WriteCase> WRITE_CASES = {
    {"a missing folder", "missing/{n}.png", "No such file or directory"},
    {"a folder that is a regular file", "file/{n}.png", "Not a directory"},
    {"a full disk, /dev/full under the file's name", "full-{n}.png", "No space left on device"},
};

TEST(BatchWrites, EachFailureIsReportedAndLeavesNothing)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    WriteFile(folder / "file", "a file, not a folder");
    std::error_code error;
    fs::create_symlink("/dev/full", folder / "full-1.png", error);
    ASSERT_FALSE(error) << error.message();
    const std::set<std::string> before = folder.Names();
    for (const WriteCase &row : WRITE_CASES) {
        SCOPED_TRACE(row.name);
        const std::string pattern = folder / row.pattern;
        const std::string target = folder / std::string(row.pattern).replace(row.pattern.find("{n}"), 3, "1");
        const Outcome outcome = RunTool({{"-t", "ean", "--batch", "-o", pattern}, "4901234\n"}, folder);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "line 1: cannot write '" + target + "': " + row.reason + "\n" + FAILED_1);
        std::set<std::string> after = folder.Names();
        for (const char *stream : {"stdin", "stdout", "stderr"}) {
            after.erase(stream);
        }
        EXPECT_EQ(after, before) << "a file was left behind or removed";
    }
    // Written in place, never replaced: the device is still there and the link still points at it.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(fs::read_symlink(folder / "full-1.png"), "/dev/full");
}

// One DATA and a batch that each write 1.svg in folder under a file size limit the SVG outgrows, and what each
// reports.
struct TooLargeCase
{
    const char *name;
    std::vector<std::string> args;
    std::string input;
    std::string err;
};

std::vector<TooLargeCase> TooLargeCases(const fs::path &folder)
{
    const std::string target = (folder / "1.svg").string();
    const std::string refusal = "cannot write '" + target + "': File too large\n";
    return {
        {"one DATA", {"-t", "ean", "-o", target, "4901234"}, "", refusal},
        {"a batch",
         {"-t", "ean", "--batch", "-o", (folder / "{n}.svg").string()},
         "4901234\n",
         "line 1: " + refusal + FAILED_1},
    };
}

// A disk that fills up while the file is written, for one DATA and in a batch: the file that was there before is
// kept whole, a new one is removed again, and no temporary file is left. The file size limit stands in for the full
// disk: it lets the tool's messages through but not the SVG, which is kilobytes.
TEST(BatchWrites, FailedWriteKeepsTheOldFileWhole)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string target = folder / "1.svg";
    const std::string old = "the file as it was";
    for (const TooLargeCase &row : TooLargeCases(folder.Path())) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (existed ? ", over a file" : ", a new file"));
            if (existed) {
                WriteFile(target, old);
            }
            Launch launch{row.args, row.input};
            launch.fileSizeLimit = 256;
            const Outcome outcome = RunTool(launch, folder);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.err, row.err);
            if (existed) {
                EXPECT_EQ(ReadFile(target), old);
                EXPECT_EQ(folder.Names(), (std::set<std::string>{"1.svg", "stderr", "stdin", "stdout"}));
            } else {
                EXPECT_EQ(folder.Names(), (std::set<std::string>{"stderr", "stdin", "stdout"}));
            }
            fs::remove(target);
        }
    }
}

TEST(BatchWrites, ReplacedFileIsWholeAndKeepsItsPermissions)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string target = folder / "1.png";
    WriteFile(target, "an older symbol");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Outcome outcome = RunTool({{"-t", "ean", "--batch", "-o", folder / "{n}.png"}, "4901234\n"}, folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(QImage(QString::fromStdString(target)).isNull());
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"1.png", "stderr", "stdin", "stdout"}));
}

// Hands folder and everything in it to the user the tool runs as with Launch::unprivileged, when that is not the
// test's own user.
void GiveToToolUser(const Folder &folder)
{
    if (::geteuid() != 0) {
        return;
    }
    EXPECT_EQ(::chown(folder.Path().c_str(), UNPRIVILEGED, UNPRIVILEGED), 0);
    for (const auto &entry : fs::recursive_directory_iterator(folder.Path())) {
        EXPECT_EQ(::lchown(entry.path().c_str(), UNPRIVILEGED, UNPRIVILEGED), 0);
    }
}

// Permissions decide as for any write: a read-only file is refused and kept, a writable file in a folder that
// takes no new file is rewritten in place. Root may write anywhere, so the tool runs as another user.
TEST(BatchWrites, PermissionsDecideAsForAnyWrite)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const fs::path locked = folder.Path() / "locked";
    fs::create_directory(locked);
    const std::string readOnly = folder / "1.png";
    const std::string inLocked = (locked / "1.png").string();
    WriteFile(readOnly, "read only");
    WriteFile(inLocked, "to be replaced");
    GiveToToolUser(folder);
    fs::permissions(readOnly, fs::perms::owner_read);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    Launch refusedLaunch{{"-t", "ean", "--batch", "-o", folder / "{n}.png"}, "4901234\n"};
    refusedLaunch.unprivileged = true;
    Launch rewrittenLaunch{{"-t", "ean", "--batch", "-o", (locked / "{n}.png").string()}, "4901234\n"};
    rewrittenLaunch.unprivileged = true;
    const Outcome refused = RunTool(refusedLaunch, folder);
    const Outcome rewritten = RunTool(rewrittenLaunch, folder);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "line 1: cannot write '" + readOnly + "': Permission denied\n" + FAILED_1);
    EXPECT_EQ(ReadFile(readOnly), "read only");
    EXPECT_EQ(rewritten.status, 0) << rewritten.err;
    EXPECT_FALSE(QImage(QString::fromStdString(inLocked)).isNull());
    EXPECT_EQ(fs::directory_iterator(locked)->path(), inLocked) << "the folder took a new file";
}

// Runs row as the unprivileged tool user with target holding old, in locked, a folder that takes no new file; a
// fileSizeLimit above 0 makes the disk too full for more than that many bytes.
Outcome RunOverOldFile(const Folder &folder, const fs::path &locked, const std::string &target, const std::string &old,
                       const TooLargeCase &row, rlim_t fileSizeLimit)
{
    fs::permissions(locked, fs::perms::owner_all);
    WriteFile(target, old);
    GiveToToolUser(folder);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    Launch launch{row.args, row.input};
    launch.fileSizeLimit = fileSizeLimit;
    launch.unprivileged = true;
    return RunTool(launch, folder);
}

// A file rewritten in place, in a folder that takes no new file, on a disk too full for the new symbol: refused
// before the old file is touched, for one DATA and in a batch.
TEST(BatchWrites, RewriteInPlaceWithoutRoomKeepsTheOldFile)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const fs::path locked = folder.Path() / "locked";
    fs::create_directory(locked);
    const std::string target = (locked / "1.svg").string();
    const std::string old = "the file as it was, shorter than the new symbol";
    for (const TooLargeCase &row : TooLargeCases(locked)) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = RunOverOldFile(folder, locked, target, old, row, 256);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, row.err);
        EXPECT_EQ(ReadFile(target), old);
    }
    fs::permissions(locked, fs::perms::owner_all);
}

// A file rewritten in place, in a folder that takes no new file, over a much longer one: the file is the new symbol
// alone, with nothing of the old one's tail after it, for one DATA and in a batch.
TEST(BatchWrites, RewriteInPlaceOverALongerFileLeavesNoTail)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const Outcome single = RunTool({{"-t", "ean", "-o", folder / "single.svg", "4901234"}}, folder);
    ASSERT_EQ(single.status, 0) << single.err;
    const std::string symbol = ReadFile(folder / "single.svg");
    const std::string old = Repeated("an older file, far longer than the symbol\n", 5000);
    ASSERT_GT(old.size(), 20 * symbol.size());
    const fs::path locked = folder.Path() / "locked";
    fs::create_directory(locked);
    const std::string target = (locked / "1.svg").string();
    for (const TooLargeCase &row : TooLargeCases(locked)) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = RunOverOldFile(folder, locked, target, old, row, 0);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        const std::string written = ReadFile(target);
        EXPECT_EQ(written.size(), symbol.size());
        EXPECT_TRUE(written == symbol) << "the file is not the symbol alone";
    }
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(fs::directory_iterator(locked)->path(), target) << "the folder took a new file";
}

// A FIFO under the file's name is written into, not replaced: its reader gets the image, and it is still a FIFO.
TEST(BatchWrites, FifoStaysAFifoAndItsReaderGetsTheImage)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string fifo = folder / "1.png";
    const std::string keep = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A second name for the FIFO, to release its reader should the tool put a file in its place.
    ASSERT_EQ(::link(fifo.c_str(), keep.c_str()), 0);
    std::string received;
    std::thread reader([&] { received = ReadFile(keep); });
    const Outcome outcome = RunTool({{"-t", "ean", "--batch", "-o", folder / "{n}.png"}, "4901234\n"}, folder);
    const int release = ::open(keep.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) {
        ::close(release);
    }
    reader.join();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(fs::is_fifo(fifo));
    const Outcome single = RunTool({{"-t", "ean", "-o", folder / "single.png", "4901234"}}, folder);
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_TRUE(received == ReadFile(folder / "single.png")) << "the reader got " << received.size() << " bytes";
}

// --- Standard output -------------------------------------------------------------------------------------------

// Output that cannot be written is an error however it is lost: at once to /dev/full, or once a size limit (a
// full disk) is reached, after the stream's buffer has taken the first part.
TEST(StandardOutput, LostOutputExitsWithAMessage)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const std::string longData(700, 'A');
    const struct
    {
        const char *name;
        std::vector<std::string> args;
        std::string input;
        std::string target;
        rlim_t limit;
        std::string reason;
    } rows[] = {
        {"one short element string", {"-t", "ean", "4901234"}, "", "/dev/full", 0, "No space left on device"},
        {"one element string longer than the stream's buffer",
         {"-t", "code128", "--start", "B", longData},
         "",
         "/dev/full",
         0,
         "No space left on device"},
        {"--help", {"--help"}, "", "/dev/full", 0, "No space left on device"},
        {"--version", {"--version"}, "", "/dev/full", 0, "No space left on device"},
        {"a batch", {"-t", "ean", "--batch"}, "4901234\n4901234\n", "/dev/full", 0, "No space left on device"},
        {"a batch whose output outgrows the disk",
         {"-t", "ean", "--batch"},
         Repeated("4901234\n", 1000),
         folder / "elements.txt",
         1024,
         "File too large"},
        {"an element string that outgrows the disk",
         {"-t", "code128", "--start", "B", longData},
         "",
         folder / "elements.txt",
         1024,
         "File too large"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(folder / "elements.txt", "");
        Launch launch{row.args, row.input};
        launch.outPath = row.target;
        launch.fileSizeLimit = row.limit;
        const Outcome outcome = RunTool(launch, folder);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find("cannot write standard output: " + row.reason + "\n"), std::string::npos)
            << outcome.err;
    }
}

// --- Interruptions -----------------------------------------------------------------------------------------------

// The line count in "the batch was interrupted by SIGNAL; lines 1 to N are done", or -1 when err does not end so.
long long LinesDoneOnInterrupt(const std::string &err, const std::string &signal)
{
    const std::string start = "the batch was interrupted by " + signal + "; lines 1 to ";
    const std::size_t at = err.rfind(start);
    if (at == std::string::npos || err.size() < 10 || err.compare(err.size() - 10, 10, " are done\n") != 0) {
        return -1;
    }
    return std::stoll(err.substr(at + start.size()));
}

// A real signal to a real batch, once it has begun writing: the tool ends with 128 + the signal, says how many
// lines were done, and leaves every file whole or absent (or, where a file was there before, as it was), and no
// temporary file. The large PBM files take long enough to write that the signal comes during a write.
TEST(BatchInterrupt, EveryFileIsWholeOrAbsent)
{
    const std::string longLine(100000, 'A');
    const struct
    {
        const char *name;
        int signal;
        std::vector<std::string> args;
        std::string data;
        std::string extension;
        int lines;
        bool overOldFiles;
    } rows[] = {
        {"Ctrl-C, new PNG files", SIGINT, {"-t", "ean"}, "4901234", "png", 100000, false},
        {"SIGTERM, PNG files over older ones", SIGTERM, {"-t", "ean"}, "4901234", "png", 20000, true},
        {"SIGHUP, new PBM files of megabytes",
         SIGHUP,
         {"-t", "code128", "--start", "B", "-m", "1", "--height", "10"},
         longLine,
         "pbm",
         200,
         false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Folder folder;
        ASSERT_TRUE(folder.Valid());
        const fs::path out = folder.Path() / "out";
        fs::create_directory(out);
        std::vector<std::string> single = row.args;
        single.insert(single.end(), {"-o", folder / ("single." + row.extension), row.data});
        ASSERT_EQ(RunTool({single}, folder).status, 0);
        const std::string whole = ReadFile(folder / ("single." + row.extension));
        const std::string old = "an older file";
        const auto nameOf = [&](int line) { return (out / (std::to_string(line) + "." + row.extension)).string(); };
        for (int line = 1; row.overOldFiles && line <= row.lines; ++line) {
            WriteFile(nameOf(line), old);
        }
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"--batch", "-j", "2", "-o", (out / ("{n}." + row.extension)).string()});
        Launch launch{args, Repeated(row.data + "\n", static_cast<std::size_t>(row.lines))};
        launch.whileRunning = [&](pid_t pid) {
            // Until the batch has begun its third file, or replaced its tenth.
            const auto begun = [&] { return row.overOldFiles ? ReadFile(nameOf(10)) != old : fs::exists(nameOf(3)); };
            const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT / 2;
            while (!begun() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::kill(pid, row.signal);
        };
        const Outcome outcome = RunTool(launch, folder);
        const std::string signalName = row.signal == SIGINT ? "SIGINT" : row.signal == SIGTERM ? "SIGTERM" : "SIGHUP";
        EXPECT_EQ(outcome.status, 128 + row.signal) << outcome.err;
        const long long done = LinesDoneOnInterrupt(outcome.err, signalName);
        EXPECT_GT(done, 0) << outcome.err;
        EXPECT_LT(done, row.lines) << "the batch ended before the signal";
        int wholeFiles = 0;
        for (const auto &entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find_first_not_of("0123456789"), name.size() - row.extension.size() - 1)
                << name << " is no file the batch was asked for";
            const std::string file = ReadFile(entry.path().string());
            EXPECT_TRUE(file == whole || (row.overOldFiles && file == old))
                << name << " is neither the whole symbol nor the file that was there (" << file.size() << " bytes)";
            wholeFiles += file == whole ? 1 : 0;
        }
        for (long long line = 1; line <= done; ++line) {
            EXPECT_TRUE(ReadFile(nameOf(static_cast<int>(line))) == whole) << "line " << line << " is said to be done";
        }
        EXPECT_GE(wholeFiles, done);
    }
}

// Whether pid ends within bound; it is not reaped, so that Await still collects its status.
bool EndsWithin(pid_t pid, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t info = {};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Ctrl-C on a batch whose producer is still there, silent: the read that waits on the open input is cut short and
// the tool ends at once, on one thread and on several, rather than when the input closes. The test holds the FIFO
// open for writing for the whole run and signals once the tool has taken the lines and waits for more.
TEST(BatchInterrupt, EndsWhileItsInputIsStillOpen)
{
    constexpr auto PROMPTLY = std::chrono::seconds(10);
    const std::string lines = Lines({"4901234", "4901234"});
    for (const char *jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        const Folder folder;
        ASSERT_TRUE(folder.Valid());
        const std::string fifo = folder / "input";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Opened for reading and writing, as Linux allows for a FIFO, so that the open neither waits for the tool
        // nor leaves it an input that ends; nothing is ever read at this end.
        const int producer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(producer, 0);
        Launch launch{{"-t", "ean", "--batch", "-j", jobs}};
        launch.inputPath = fifo;
        bool ended = false;
        launch.whileRunning = [&](pid_t pid) {
            ASSERT_EQ(::write(producer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
            int unread = static_cast<int>(lines.size());
            const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT / 2;
            while (::ioctl(producer, FIONREAD, &unread) == 0 && unread > 0 &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Time to go from the read that took the lines to the next one, which waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(pid, SIGINT);
            ended = EndsWithin(pid, PROMPTLY);
            if (!ended) {
                ::kill(pid, SIGKILL);
            }
        };
        const Outcome outcome = RunTool(launch, folder);
        ::close(producer);
        EXPECT_TRUE(ended) << "barcode-encode still waited on its open input " << PROMPTLY.count() << " s after SIGINT";
        EXPECT_EQ(outcome.status, 128 + SIGINT) << outcome.err;
        const long long done = outcome.err == "the batch was interrupted by SIGINT before its first line\n"
                                   ? 0
                                   : LinesDoneOnInterrupt(outcome.err, "SIGINT");
        EXPECT_GE(done, 0) << outcome.err;
        EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), done) << "lines said to be done";
    }
}

// --- Progress ----------------------------------------------------------------------------------------------------

// A batch that lasts longer than a second: its input arrives in two halves 1.2 s apart.
Launch LongBatch(bool terminal)
{
    Launch launch{{"-t", "ean", "--batch"}, NumberedInput(10000, {})};
    launch.pause = std::chrono::milliseconds(1200);
    launch.terminal = terminal;
    return launch;
}

TEST(BatchProgress, SilentWhenStandardErrorIsNotATerminal)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const Outcome outcome = RunTool(LongBatch(false), folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 10000);
}

TEST(BatchProgress, ShownOnATerminalAndClearedAtTheEnd)
{
    const Folder folder;
    ASSERT_TRUE(folder.Valid());
    const Outcome outcome = RunTool(LongBatch(true), folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.err.find("\rbarcode-encode: "), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(" lines"), std::string::npos) << outcome.err;
    const std::string erase = "\r\033[K";
    EXPECT_EQ(outcome.err.substr(outcome.err.size() - std::min(outcome.err.size(), erase.size())), erase)
        << "the progress line is left on the terminal";
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 10000);
}

} // namespace
