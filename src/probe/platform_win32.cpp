#include "probe/platform.h"

#include "probe/process_start.h"
#include "probe/system_library.h"
#include "probe/unique_handle.h"

UINT Win32Platform::WindowsDirectory(char* buffer, UINT size) {
    return ::GetWindowsDirectoryA(buffer, size);
}

UINT Win32Platform::SystemDirectory(char* buffer, UINT size) {
    return ::GetSystemDirectoryA(buffer, size);
}

std::string Win32Platform::LocalAppDataFolder() {
    char folder[MAX_PATH + 1] = {};
    const DWORD length = ::GetEnvironmentVariableA("LOCALAPPDATA", folder, sizeof folder);
    return length > 0 && length < sizeof folder ? std::string(folder, length) : std::string();
}

namespace {

constexpr const char* kProfileList = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// A profile's folder as the list holds it, with "%SystemDrive%" and the like
// expanded; empty when it has none.
std::string ProfileFolder(HKEY list, const char* profile) {
    char value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (::RegGetValueA(list, profile, "ProfileImagePath", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                       nullptr, value, &size) != ERROR_SUCCESS) {
        return {};
    }
    char expanded[MAX_PATH] = {};
    const DWORD length = ::ExpandEnvironmentStringsA(value, expanded, sizeof expanded);
    return length > 0 && length <= sizeof expanded ? std::string(expanded) : std::string();
}

}  // namespace

std::vector<std::string> Win32Platform::UserProfileFolders() {
    std::vector<std::string> folders;
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProfileList, 0, KEY_READ | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS) {
        return folders;
    }
    const UniqueRegistryKey list(opened);
    char profile[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof profile;
        if (::RegEnumKeyExA(list.Get(), index, profile, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        if (std::string folder = ProfileFolder(list.Get(), profile); !folder.empty()) folders.push_back(std::move(folder));
    }
    return folders;
}

int Win32Platform::ShowMessage(const std::string& text, const std::string& title, UINT style) {
    // Bound at the first box rather than imported: the console program shows
    // none, and importing the window system would make its every start slower.
    using MessageBoxAFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
    static const auto messageBox = BindSystemFunction<MessageBoxAFunction>(*this, "user32.dll", "MessageBoxA");
    return messageBox == nullptr ? 0 : messageBox(owner_, text.c_str(), title.c_str(), style);
}

SYSTEMTIME Win32Platform::LocalTime() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now;
}

std::string Win32Platform::TimeSeparator() {
    char separator[8] = {};  // the locale allows up to four characters
    const int length = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, sizeof separator);
    return length > 1 ? std::string(separator, static_cast<std::size_t>(length) - 1) : std::string();
}

void Win32Platform::RunAndWait(const std::string& application, const std::string& commandLine) {
    StartOptions options;
    options.application = application;
    options.creationFlags = NORMAL_PRIORITY_CLASS;
    options.showWindow = true;
    // Inheriting, as the program has always started Notepad; none of its own
    // handles is inheritable, so Notepad gets none of them.
    options.inheritHandles = true;
    const StartedProcess program = StartProcess(commandLine, options);
    if (program.process) ::WaitForSingleObject(program.process.Get(), INFINITE);
}

bool Win32Platform::ShowHelpContext(HWND owner, const std::string& request, DWORD context) {
    // The help library stays loaded for the program's life: its viewer window
    // runs on its code after HtmlHelpA returns.
    using HtmlHelpAFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    constexpr UINT kHelpContextCommand = 0x0F;  // HH_HELP_CONTEXT
    static const auto htmlHelp = BindSystemFunction<HtmlHelpAFunction>(*this, "hhctrl.ocx", "HtmlHelpA");
    if (htmlHelp == nullptr) return false;
    return htmlHelp(owner, request.c_str(), kHelpContextCommand, context) != nullptr;
}
