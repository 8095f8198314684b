#include "probe/profile_file.h"

#include "probe/text.h"

#include <windows.h>

namespace {

// Reads a list of NUL-ended names with `read(buffer, size)`, doubling the
// buffer from 255 characters while the service answers size - 2, its sign of
// a buffer too small (Wine also answers so when it was exactly large enough).
// An answer of 0 (no names, or no file) needs no larger buffer. Past
// `maxBufferChars` the whole names that fit are kept.
template <typename ReadList>
std::vector<std::string> ReadNameList(ReadList read, std::size_t maxBufferChars) {
    std::string buffer;
    DWORD count = 0;
    for (std::size_t size = 255;; size *= 2) {
        buffer.assign(size, '\0');
        count = read(buffer.data(), static_cast<DWORD>(size));
        const bool tooSmall = count == size - 2;
        if (!tooSmall || size * 2 > maxBufferChars) break;
    }

    // Every complete name is followed by a NUL; a piece cut off by a full buffer
    // has none within `count` characters and is dropped.
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (buffer[i] != '\0') continue;
        names.push_back(buffer.substr(start, i - start));
        start = i + 1;
    }
    return names;
}

}  // namespace

std::vector<std::string> GetIniSectionNames(const std::string& path, std::size_t maxBufferChars) {
    return ReadNameList(
        [&](char* buffer, DWORD size) { return ::GetPrivateProfileSectionNamesA(buffer, size, path.c_str()); },
        maxBufferChars);
}

std::vector<std::string> GetIniKeyNames(const std::string& path, const std::string& section) {
    return ReadNameList(
        [&](char* buffer, DWORD size) {
            return ::GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer, size, path.c_str());
        },
        kMaxSectionNamesBuffer);
}

std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section, const std::string& key) {
    bool present = false;
    for (const std::string& name : GetIniKeyNames(path, section)) {
        present = present || UpperAscii(name) == UpperAscii(key);
    }
    if (!present) return std::nullopt;
    // The service answers size - 1 when the value did not fit.
    std::string buffer;
    DWORD count = 0;
    for (DWORD size = 1024;; size *= 2) {
        buffer.assign(size, '\0');
        count = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(), size, path.c_str());
        if (count + 1 < size || size >= 1u << 20) break;
    }
    return buffer.substr(0, count);
}
