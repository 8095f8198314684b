#pragma once
// One owner per handle: a move-only wrapper parameterised by its close function
// and its empty value (INVALID_HANDLE_VALUE for files and searches, NULL for
// processes, threads and GDI objects).

#include <windows.h>

#include <utility>

template <typename T, auto Close, auto EmptyValue>
class UniqueResource {
public:
    UniqueResource() = default;
    explicit UniqueResource(T value) : value_(value) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~UniqueResource() { Reset(); }

    T Get() const { return value_; }
    bool IsValid() const { return value_ != Empty(); }
    explicit operator bool() const { return IsValid(); }

    T Release() { return std::exchange(value_, Empty()); }
    void Reset(T value = Empty()) {
        T old = std::exchange(value_, value);
        if (old != Empty()) Close(old);
    }

private:
    static T Empty() { return reinterpret_cast<T>(static_cast<INT_PTR>(EmptyValue)); }
    T value_ = Empty();
};

namespace handle_detail {
inline void CloseKernelHandle(HANDLE h) { ::CloseHandle(h); }
inline void CloseFind(HANDLE h) { ::FindClose(h); }
inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void DeleteMemoryDc(HDC h) { ::DeleteDC(h); }
inline void CloseRegistryKey(HKEY h) { ::RegCloseKey(h); }
}  // namespace handle_detail

// Files: CreateFileA answers INVALID_HANDLE_VALUE on failure.
using UniqueFile = UniqueResource<HANDLE, handle_detail::CloseKernelHandle, -1>;
// Searches: FindFirstFileA answers INVALID_HANDLE_VALUE on failure.
using UniqueFind = UniqueResource<HANDLE, handle_detail::CloseFind, -1>;
// Processes and threads: CreateProcessA leaves NULL when it fails.
using UniqueKernelHandle = UniqueResource<HANDLE, handle_detail::CloseKernelHandle, 0>;
// Snapshots: CreateToolhelp32Snapshot answers INVALID_HANDLE_VALUE on failure.
using UniqueSnapshot = UniqueResource<HANDLE, handle_detail::CloseKernelHandle, -1>;
template <typename T>
using UniqueGdiObject = UniqueResource<T, handle_detail::DeleteGdiObject, 0>;
// Memory device contexts from CreateCompatibleDC (released with DeleteDC, not ReleaseDC).
using UniqueMemoryDc = UniqueResource<HDC, handle_detail::DeleteMemoryDc, 0>;
// Registry keys from RegOpenKeyExA.
using UniqueRegistryKey = UniqueResource<HKEY, handle_detail::CloseRegistryKey, 0>;

// Both handles that CreateProcess hands back, closed together.
struct StartedProcess {
    StartedProcess() = default;
    explicit StartedProcess(const PROCESS_INFORMATION& started)
        : process(started.hProcess), thread(started.hThread), id(started.dwProcessId) {}

    UniqueKernelHandle process;
    UniqueKernelHandle thread;
    DWORD id = 0;
};
