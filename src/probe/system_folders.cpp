#include "probe/system_folders.h"

#include "probe/paths.h"

namespace {

constexpr UINT kFolderBufferChars = 255;

// Asks a folder service with a buffer of 255 spaces and answers the characters
// before the first NUL, or the empty text when the service left no NUL (it
// wrote nothing usable).
template <typename FolderService>
std::string QueryFolder(FolderService service) {
    std::string buffer(kFolderBufferChars, ' ');
    service(buffer.data(), kFolderBufferChars);
    const auto nul = buffer.find('\0');
    return nul == std::string::npos ? std::string() : buffer.substr(0, nul);
}

}  // namespace

std::string GetWindowsFolder(Platform& platform) {
    return QueryFolder([&](char* buffer, UINT size) { return platform.WindowsDirectory(buffer, size); });
}

std::string GetSystemFolder(Platform& platform) {
    return QueryFolder([&](char* buffer, UINT size) { return platform.SystemDirectory(buffer, size); });
}

std::string GetProgramFolder() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string folder = FolderOf(path);
    // "C:\program.exe" lies in "C:\", not in "C:".
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}
