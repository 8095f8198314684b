/*
 * File helpers for tests on real disk. TempFolder makes a uniquely named folder under the system
 * temp path and removes its whole tree when it goes. The free functions create, write, read, copy
 * and remove files and folder trees. They take backslash paths that begin with a drive root such
 * as "C:\".
 */
#include "support/temp_folder.h"

#include "probe/unique_handle.h"

#include <windows.h>

#include <stdexcept>

// The name joins the temp path, the process id and a counter shared by every TempFolder in the
// process. A name left over from an earlier process with the same id only moves the counter on.
// Any other failure to create the folder throws.
TempFolder::TempFolder() {
    char base[MAX_PATH + 1] = {};
    ::GetTempPathA(MAX_PATH, base);
    static unsigned counter = 0;
    for (;;) {
        path_ = std::string(base) + "actcust-" + std::to_string(::GetCurrentProcessId()) + "-" +
                std::to_string(++counter);
        if (::CreateDirectoryA(path_.c_str(), nullptr)) return;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + path_);
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

// Index 3 skips the drive root. Each prefix that ends at a backslash is created, and then the full
// path. Failures, such as for folders that already exist, are ignored. For example, "C:\a\b"
// creates "C:\a", then "C:\a\b".
void MakeFolders(const std::string& path) {
    for (std::size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') ::CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
}

void WriteFileBytes(const std::string& path, const std::string& content) {
    // The parent is everything before the last backslash.
    MakeFolders(path.substr(0, path.rfind('\\')));
    // No sharing, and CREATE_ALWAYS replaces any earlier content, so the file ends up holding
    // exactly `content`.
    UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!file) throw std::runtime_error("cannot write " + path);
    DWORD written = 0;
    ::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    // Read and write sharing lets this read a file that another handle is still writing.
    UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string content;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) content.append(chunk, got);
    return content;
}

void SetReadOnly(const std::string& path, bool readOnly) {
    ::SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

void RemoveTree(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // A path that does not exist is left alone without an error.
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // The read-only flag is cleared first, since a read-only file cannot be deleted.
        SetReadOnly(path, false);
        ::DeleteFileA(path.c_str());
        return;
    }
    WIN32_FIND_DATAA entry{};
    UniqueFind search(::FindFirstFileA((path + "\\*").c_str(), &entry));
    if (search) {
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..") RemoveTree(path + "\\" + name);
        } while (::FindNextFileA(search.Get(), &entry));
    }
    // The search handle on the folder is closed before the folder itself is removed.
    search.Reset();
    SetReadOnly(path, false);
    ::RemoveDirectoryA(path.c_str());
}

void CopyTree(const std::string& from, const std::string& to) {
    // The target is made first, so an empty or missing source still leaves `to` in place.
    MakeFolders(to);
    WIN32_FIND_DATAA entry{};
    UniqueFind search(::FindFirstFileA((from + "\\*").c_str(), &entry));
    if (!search) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        // Subfolders are copied by recursion. Files are copied with overwrite, so any file already
        // at the target is replaced.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CopyTree(from + "\\" + name, to + "\\" + name);
        } else {
            ::CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
        }
    } while (::FindNextFileA(search.Get(), &entry));
}
