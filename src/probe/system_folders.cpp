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

namespace {

// The running program's whole path, however long, from GetModuleFileNameA
// or GetModuleFileNameW.
template <typename Char, typename ModuleFileName>
std::basic_string<Char> ProgramPath(ModuleFileName moduleFileName) {
    std::basic_string<Char> path(MAX_PATH, Char());
    for (;;) {
        const DWORD length = moduleFileName(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::string GetProgramFolder() {
    std::string folder = FolderOf(ProgramPath<char>(::GetModuleFileNameA));
    // "C:\program.exe" lies in "C:\", not in "C:".
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

bool ProgramFolderFitsCodePage() {
    const std::wstring path = ProgramPath<wchar_t>(::GetModuleFileNameW);
    // No best fit: "\u0141" must not pass as "L".
    BOOL usedDefault = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), static_cast<int>(path.size()), nullptr, 0,
                          nullptr, &usedDefault);
    return !usedDefault;
}
