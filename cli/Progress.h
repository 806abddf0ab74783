// A batch's progress on standard error, for a person watching a terminal: after the first second, one line that
// is rewritten in place a few times a second. A batch that ends sooner, or whose standard error is a file or a
// pipe, shows nothing, so that logs and scripts see only the errors.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace cli {

class Progress
{
public:
    // Shows progress on err when err is a terminal. inputSize is the number of bytes the batch reads, or a
    // negative number when that is not known (a pipe), in which case no percentage is shown.
    Progress(std::FILE *err, long long inputSize);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // Lines done so far, of which failed failed, and the input bytes read up to the last of them.
    void Update(long long lines, long long failed, long long inputRead);

    // Takes the progress line off the terminal, before an error line is written or the batch ends.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    std::FILE *err_;
    bool enabled_;
    long long inputSize_;
    Clock::time_point start_;
    Clock::time_point shown_;
    bool onScreen_ = false;
};

// The size of what in reads from here on when it is a regular file, otherwise -1.
long long RemainingInput(std::FILE *in);

} // namespace cli
