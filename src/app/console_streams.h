#pragma once
// Standard output and error for a GUI-subsystem program: the redirected handles
// when there are any, otherwise the console of the process that started it.

#include <windows.h>

#include <ostream>
#include <streambuf>

// Writes to a Win32 handle when flushed (or full): each write to a console is a
// round trip, and the program flushes each line, so a line goes out in one
// write rather than one per piece.
class HandleStreamBuffer : public std::streambuf {
public:
    explicit HandleStreamBuffer(HANDLE handle) : handle_(handle) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~HandleStreamBuffer() override { sync(); }
    HandleStreamBuffer(const HandleStreamBuffer&) = delete;
    HandleStreamBuffer& operator=(const HandleStreamBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    HANDLE handle_;
    char buffer_[4096];
};

// Makes STD_OUTPUT_HANDLE and STD_ERROR_HANDLE usable, attaching to the parent's
// console where they are not redirected.
void ConnectStandardHandles();
