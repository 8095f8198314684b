#include "probe/profile_file.h"

#include <windows.h>

std::vector<std::string> GetIniSectionNames(const std::string& path, std::size_t maxBufferChars) {
    // The service answers size - 2 when the buffer was too small (Wine also does
    // so when it was exactly large enough), and 0 when the file has no sections
    // or does not exist: then no larger buffer would help.
    std::string buffer;
    DWORD count = 0;
    for (std::size_t size = 255;; size *= 2) {
        buffer.assign(size, '\0');
        count = ::GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(size), path.c_str());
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
