#include "support/fake_platform.h"

#include <cstring>
#include <stdexcept>

namespace {

UINT WriteFolder(const std::string& folder, char* buffer, UINT size) {
    if (folder.size() + 1 > size) return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}

}  // namespace

UINT FakePlatform::WindowsDirectory(char* buffer, UINT size) {
    return windowsFolder ? WriteFolder(*windowsFolder, buffer, size) : Win32Platform::WindowsDirectory(buffer, size);
}

UINT FakePlatform::SystemDirectory(char* buffer, UINT size) {
    return systemFolder ? WriteFolder(*systemFolder, buffer, size) : Win32Platform::SystemDirectory(buffer, size);
}

int FakePlatform::ShowMessage(const std::string& text, const std::string& title, UINT style) {
    messages.push_back({text, title, style});
    if (onMessage) onMessage(messages.back());
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
}

SYSTEMTIME FakePlatform::LocalTime() {
    if (clockFailure) throw std::runtime_error(*clockFailure);
    return now;
}

void FakePlatform::RunAndWait(const std::string& application, const std::string& commandLine) {
    runs.push_back({application, commandLine});
    if (onRun) onRun(runs.back());
    if (startRunsForReal) Win32Platform::RunAndWait(application, commandLine);
}

bool FakePlatform::ShowHelpContext(HWND owner, const std::string& request, DWORD context) {
    helpRequests.push_back({owner, request, context});
    if (showHelpForReal) return Win32Platform::ShowHelpContext(owner, request, context);
    return helpAnswer;
}
