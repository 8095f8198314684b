#pragma once
// Questions about files that change nothing on disk.

#include <windows.h>

#include <string>

// True when a directory search for exactly this path finds an entry: a file or a
// folder, or any match of a wildcard pattern. A path ending in "\", a drive root
// and the empty path are never found (the search service accepts none of them).
bool FileExists(const std::string& path);

// True when `path` names a file: not a folder and not a pattern.
// Only a file can stand as a backup of MX's own file.
bool IsRegularFile(const std::string& path);

// 0 when the existing file at `path` opens with `access` (GENERIC_READ,
// GENERIC_WRITE) beside programs that share it; otherwise the system's error.
// The file is only opened and closed: neither created, truncated nor changed.
DWORD OpenError(const std::string& path, DWORD access);

// True when the existing file at `path` cannot be opened for writing, for any
// reason. The file is neither created, truncated nor changed.
bool HasNoWriteAccess(const std::string& path);

// True when both files can be read and hold the same bytes.
bool SameFileContent(const std::string& first, const std::string& second);
