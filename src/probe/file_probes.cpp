#include "probe/file_probes.h"

#include "probe/unique_handle.h"

bool FileExists(const std::string& path) {
    WIN32_FIND_DATAA found{};
    UniqueFind search(::FindFirstFileA(path.c_str(), &found));
    return search.IsValid();
}

bool IsRegularFile(const std::string& path) {
    // A pattern would answer for whatever entry it happens to match.
    if (path.find_first_of("*?") != std::string::npos) return false;
    WIN32_FIND_DATAA found{};
    UniqueFind search(::FindFirstFileA(path.c_str(), &found));
    return search.IsValid() && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool HasNoWriteAccess(const std::string& path) {
    // OPEN_EXISTING: probing must never create a file nor truncate one.
    UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file.IsValid();
}
