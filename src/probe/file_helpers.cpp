#include "probe/file_helpers.h"

#include "probe/unique_handle.h"

#include <algorithm>

bool FileExists(const std::string& path) {
    WIN32_FIND_DATAA found{};
    UniqueFind search(::FindFirstFileA(path.c_str(), &found));
    return search.IsValid();
}

namespace {

constexpr UINT kFolderBufferChars = 255;

// The characters before the first NUL, or the empty text when the service left
// no NUL in the buffer (it wrote nothing usable).
std::string TextBeforeNul(const std::string& buffer) {
    const auto nul = buffer.find('\0');
    return nul == std::string::npos ? std::string() : buffer.substr(0, nul);
}

}  // namespace

std::string GetWindowsFolder(Platform& platform) {
    std::string buffer(kFolderBufferChars, ' ');
    platform.WindowsDirectory(buffer.data(), kFolderBufferChars);
    return TextBeforeNul(buffer);
}

std::string GetSystemFolder(Platform& platform) {
    std::string buffer(kFolderBufferChars, ' ');
    platform.SystemDirectory(buffer.data(), kFolderBufferChars);
    return TextBeforeNul(buffer);
}

bool HasNoWriteAccess(const std::string& path) {
    // OPEN_EXISTING: probing must never create a file nor truncate one.
    UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file.IsValid();
}

std::string StripTrailingBackslash(const std::string& text) {
    if (!text.empty() && text.back() == '\\') return text.substr(0, text.size() - 1);
    return text;
}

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

namespace {
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string WithNewlines(const std::string& text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return lines;
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
    const auto equal = [](char a, char b) { return AsciiLower(a) == AsciiLower(b); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), equal) != text.end();
}

std::string JoinFolder(const std::string& folder, const std::string& literal) {
    return folder.empty() ? std::string() : folder + literal;
}

std::string NotepadCommandLine(const std::string& path) {
    return "Notepad.exe \"" + path + "\"";
}

void ShowInNotepad(Platform& platform, const std::string& path) {
    // Named explicitly: the search for a bare "Notepad.exe" looks in the
    // program's folder and the current folder before the system folder.
    // Without a known system folder there is no safe Notepad to start.
    const std::string systemFolder = StripTrailingBackslash(GetSystemFolder(platform));
    if (systemFolder.empty()) return;
    platform.RunAndWait(systemFolder + "\\notepad.exe", NotepadCommandLine(path));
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
    const auto lastBackslash = path.rfind('\\');
    if (lastBackslash == std::string::npos) return {};
    // "C:\program.exe" lies in "C:\", not in "C:".
    const bool atDriveRoot = lastBackslash == 2 && path[1] == ':';
    return path.substr(0, atDriveRoot ? lastBackslash + 1 : lastBackslash);
}
