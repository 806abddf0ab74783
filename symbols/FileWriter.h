// Files written whole or not at all, so that a failed write (a full disk, an error mid-way, a folder that
// cannot take a new file) leaves what was there before and no partial file. A name that no file has yet is created
// for this write alone and removed again if the write fails. An existing file is written under a temporary name in
// its folder and renamed over its name once complete. A name that is not a regular file, such as /dev/full,
// /dev/null or a FIFO, is written directly and never renamed over or removed. The symbols layer's own, not installed:
// barcode-encode writes every file through it and the C interface's bt_write_file (Python's save()) too.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace barcode::symbols {

// Writes data to path, used as given (a symbolic link is followed to the file it names). Returns empty when
// written, or the message that says why not: "cannot write 'PATH': REASON".
std::string WriteFileWhole(const std::string &path, std::string_view data);

struct FileTarget;

// "-" and "/dev/stdout", the names of standard output that FileStream writes to as it is.
bool IsStandardOutput(const std::string &path);

// A file written a piece at a time, such as a sheet of labels page by page, under a temporary name beside its
// path, which is renamed over the path only by Commit: a run stopped before then leaves what was there whole and no
// temporary file. A path that names no regular file is written in place, as by WriteFileWhole; "-" and
// "/dev/stdout" are standard output itself, written as the pieces come.
class FileStream
{
public:
    // Opens the file; a failure to is reported by Commit.
    explicit FileStream(const std::string &path);
    // Without a Commit, the temporary file is removed.
    ~FileStream();
    FileStream(const FileStream &) = delete;
    FileStream &operator=(const FileStream &) = delete;

    // Once a write has failed, the rest are dropped: Commit reports the first failure.
    void Write(std::string_view bytes);
    // Whether the file could not be opened or a write has failed: what is still to come would be lost.
    bool Failed() const { return error_ != 0; }
    // Puts the file in place. Returns empty, or the message that says why it is not written: "cannot write 'PATH':
    // REASON".
    std::string Commit();

private:
    std::string path_;
    std::unique_ptr<FileTarget> target_;
    int error_ = 0;
    bool closed_ = false;
};

// Writes data to stream and flushes it. Returns 0, or the errno of the write or flush that failed, or of one that
// failed earlier on the stream: output to a full disk or to /dev/full is lost, and must be reported, however much
// of it went into the stream's buffer first.
int WriteStream(std::FILE *stream, std::string_view data);

} // namespace barcode::symbols
