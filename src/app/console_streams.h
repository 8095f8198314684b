#pragma once
// Standard output and error for a GUI-subsystem program: the redirected handles
// when there are any, otherwise the console of the process that started it.

#include <windows.h>

#include <ostream>
#include <streambuf>

// Writes everything straight to a Win32 handle, unbuffered.
class HandleStreamBuffer : public std::streambuf {
public:
    explicit HandleStreamBuffer(HANDLE handle) : handle_(handle) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    HANDLE handle_;
};

// Makes STD_OUTPUT_HANDLE and STD_ERROR_HANDLE usable, attaching to the parent's
// console where they are not redirected.
void ConnectStandardHandles();
