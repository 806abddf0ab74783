// The progress line is drawn with a carriage return and erased with the terminal's erase-line sequence, which
// every terminal emulator in use understands; it is written only to a terminal.
#include "cli/Progress.h"

#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

// Quick batches never show progress; a long one shows it soon enough to tell that it is working.
constexpr std::chrono::milliseconds FIRST_SHOWN{1000};
// Often enough to look alive, seldom enough to cost nothing beside the work.
constexpr std::chrono::milliseconds REFRESH{200};
constexpr const char *ERASE_LINE = "\r\033[K";

} // namespace

Progress::Progress(std::FILE *err, long long inputSize)
    : err_(err), enabled_(::isatty(::fileno(err)) == 1), inputSize_(inputSize), start_(Clock::now()), shown_(start_)
{
}

Progress::~Progress()
{
    Clear();
}

void Progress::Update(long long lines, long long failed, long long inputRead)
{
    const Clock::time_point now = Clock::now();
    if (!enabled_ || now - start_ < FIRST_SHOWN || now - shown_ < REFRESH) {
        return;
    }
    std::string text = "\rbarcode-encode: " + std::to_string(lines) + " lines";
    if (failed > 0) {
        text += ", " + std::to_string(failed) + " failed";
    }
    if (inputSize_ > 0) {
        text += ", " + std::to_string(inputRead * 100 / inputSize_) + "% of the input";
    }
    std::fputs(text.c_str(), err_);
    std::fflush(err_);
    shown_ = now;
    onScreen_ = true;
}

void Progress::Clear()
{
    if (onScreen_) {
        std::fputs(ERASE_LINE, err_);
        std::fflush(err_);
        onScreen_ = false;
    }
}

long long RemainingInput(std::FILE *in)
{
    struct stat status = {};
    if (::fstat(::fileno(in), &status) != 0 || !S_ISREG(status.st_mode)) {
        return -1;
    }
    const off_t at = ::lseek(::fileno(in), 0, SEEK_CUR);
    return at < 0 ? -1 : static_cast<long long>(status.st_size - at);
}

} // namespace cli
