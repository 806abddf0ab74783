// Programs run as a user runs them, each timed by the CPU time it used: start-up, dynamic loading and its work.
#pragma once

#include <string>
#include <sys/resource.h>
#include <vector>

namespace bench {

// User and system time of a process, in seconds.
double CpuSeconds(const rusage &usage);

// The first line of a text file, or empty.
std::string FirstLineOf(const std::string &path);

// Runs args[0] with args, standard input from input, standard output to /dev/null and standard error into
// errorFile. The CPU time the child used, or a negative number with the reason in failure when it could not start
// or did not exit with 0. peakKilobytes, when given, takes the child's peak resident set in KiB.
double RunChild(const std::vector<std::string> &args, const std::string &input, const std::string &errorFile,
                std::string &failure, long *peakKilobytes = nullptr);

} // namespace bench
