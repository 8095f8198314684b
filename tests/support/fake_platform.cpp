/*
 * Stands in for the platform in tests. Folder queries answer from the optional strings the test
 * sets, message boxes and help requests are recorded and answered from scripted values, and the
 * clock returns a fixed time or a scripted failure. Program starts are recorded and reach the
 * wrapped real platform only when the test turns that on.
 */
#include "support/fake_platform.h"

#include <cstring>
#include <stdexcept>

namespace {

// Answers as the folder services do: when the text and its NUL fit, they are copied and the length
// without the NUL is returned; otherwise nothing is written and the size needed is returned. For
// example, "C:\W" with size 4 returns 5.
UINT WriteFolder(const std::string& folder, char* buffer, UINT size) {
    if (folder.size() + 1 > size) return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}

}  // namespace

FakePlatform::FakePlatform() {
    char folder[MAX_PATH] = {};
    const UINT length = real_.SystemDirectory(folder, MAX_PATH);
    // A real answer of zero, or one too long for the buffer, leaves the system folder unset.
    if (length > 0 && length < MAX_PATH) systemFolder = std::string(folder, length);
}

UINT FakePlatform::WindowsDirectory(char* buffer, UINT size) {
    return windowsFolder ? WriteFolder(*windowsFolder, buffer, size) : 0;
}

UINT FakePlatform::SystemDirectory(char* buffer, UINT size) {
    return systemFolder ? WriteFolder(*systemFolder, buffer, size) : 0;
}

int FakePlatform::ShowMessage(const std::string& text, const std::string& title, UINT style) {
    messages.push_back({text, title, style});
    // The message is recorded before the callback runs. When the callback throws, no scripted
    // answer is used up.
    if (onMessage) onMessage(messages.back());
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Only the button bits of the style count. For example, MB_YESNO | MB_ICONQUESTION masks to
    // MB_YESNO and gets IDNO.
    return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
}

SYSTEMTIME FakePlatform::LocalTime() {
    if (clockFailure) throw std::runtime_error(*clockFailure);
    return now;
}

void FakePlatform::RunAndWait(const std::string& application, const std::string& commandLine) {
    runs.push_back({application, commandLine});
    if (onRun) onRun(runs.back());
    // The start is recorded and the callback has run before any real start.
    if (startRunsForReal) real_.RunAndWait(application, commandLine);
}

bool FakePlatform::ShowHelpContext(HWND owner, const std::string& request, DWORD context) {
    helpRequests.push_back({owner, request, context});
    // The request is recorded whether the real viewer or the scripted answer replies.
    if (showHelpForReal) return real_.ShowHelpContext(owner, request, context);
    return helpAnswer;
}
