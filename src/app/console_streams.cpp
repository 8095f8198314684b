#include "app/console_streams.h"

HandleStreamBuffer::int_type HandleStreamBuffer::overflow(int_type c) {
    if (sync() != 0) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int HandleStreamBuffer::sync() {
    const char* begin = pbase();
    const DWORD size = static_cast<DWORD>(pptr() - begin);
    setp(buffer_, buffer_ + sizeof buffer_);
    if (size == 0 || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return 0;  // nowhere to write: dropped
    DWORD written = 0;
    return ::WriteFile(handle_, begin, size, &written, nullptr) && written == size ? 0 : -1;
}

namespace {

bool IsUsable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void UseConsoleWhereNotRedirected(DWORD which, bool consoleAttached) {
    if (IsUsable(::GetStdHandle(which)) || !consoleAttached) return;
    const HANDLE console = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    // Kept open for the program's life: it is the process's standard handle now.
    if (console != INVALID_HANDLE_VALUE) ::SetStdHandle(which, console);
}

}  // namespace

void ConnectStandardHandles() {
    const bool redirected = IsUsable(::GetStdHandle(STD_OUTPUT_HANDLE)) && IsUsable(::GetStdHandle(STD_ERROR_HANDLE));
    const bool consoleAttached = !redirected && ::AttachConsole(ATTACH_PARENT_PROCESS);
    UseConsoleWhereNotRedirected(STD_OUTPUT_HANDLE, consoleAttached);
    UseConsoleWhereNotRedirected(STD_ERROR_HANDLE, consoleAttached);
}
