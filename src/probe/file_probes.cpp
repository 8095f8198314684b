/*
 * Probes files without changing them. It checks existence by directory search, checks for a
 * regular file while refusing wildcard patterns, reports the open error for a requested access,
 * and compares two files chunk by chunk.
 */
#include "probe/file_probes.h"

#include "probe/unique_handle.h"

#include <cstring>
#include <optional>
#include <vector>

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
    // A folder is found by the search but fails here because of its directory attribute.
    return search.IsValid() && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

DWORD OpenError(const std::string& path, DWORD access) {
    // OPEN_EXISTING: probing must never create a file nor truncate one.
    const UniqueFile file(::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return 0;
    const DWORD error = ::GetLastError();
    // If the service leaves no error code, access denied is answered, so a failed open is never
    // reported as 0, which means success.
    return error != 0 ? error : ERROR_ACCESS_DENIED;
}

bool HasNoWriteAccess(const std::string& path) { return OpenError(path, GENERIC_WRITE) != 0; }

namespace {

UniqueFile OpenToRead(const std::string& path) {
    return UniqueFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// Fills `buffer` as far as the file allows; answers how much was read, or
// nothing when reading failed.
std::optional<DWORD> ReadChunk(const UniqueFile& file, char* buffer, DWORD size) {
    DWORD total = 0;
    // ReadFile may return fewer bytes than asked, so the loop continues until the chunk is full or
    // a read of zero bytes marks the end.
    while (total < size) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer + total, size - total, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        total += got;
    }
    return total;
}

}  // namespace

bool SameFileContent(const std::string& first, const std::string& second) {
    const UniqueFile a = OpenToRead(first);
    const UniqueFile b = OpenToRead(second);
    // A file that cannot be opened compares unequal, even when both files are missing.
    if (!a || !b) return false;
    constexpr DWORD kChunk = 64 * 1024;
    std::vector<char> bufferA(kChunk), bufferB(kChunk);
    for (;;) {
        const auto gotA = ReadChunk(a, bufferA.data(), kChunk);
        const auto gotB = ReadChunk(b, bufferB.data(), kChunk);
        // Each chunk is filled completely unless the end is reached, so different counts mean
        // different lengths.
        if (!gotA || !gotB || *gotA != *gotB) return false;
        if (std::memcmp(bufferA.data(), bufferB.data(), *gotA) != 0) return false;
        // A short chunk marks the end of both files, since their counts matched. For example, two
        // empty files give 0 and 0 and compare equal.
        if (*gotA < kChunk) return true;
    }
}
