#pragma once
// The real platform with exactly the parts a test needs replaced: folders of the
// test's own, scripted message-box answers, a fixed clock, and program starts
// and help requests that are recorded (and, when asked, made as well).

#include "probe/platform.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct RecordedMessage {
    std::string text;
    std::string title;
    UINT style = 0;
};

struct RecordedRun {
    std::string application;
    std::string commandLine;
};

struct RecordedHelp {
    HWND owner = nullptr;
    std::string request;
    DWORD context = 0;
};

class FakePlatform : public Win32Platform {
public:
    // When set, the folder services answer these as the system would: the text and
    // a NUL when it fits the buffer, otherwise nothing written.
    std::optional<std::string> windowsFolder;
    std::optional<std::string> systemFolder;
    // The user's local application-data folder; by default an empty text, so
    // that no test looks at the real user's VirtualStore by accident.
    std::string localAppDataFolder;

    // Answers to message boxes in order; when none is left, IDOK for a box with an
    // OK button only and IDNO otherwise.
    std::deque<int> answers;
    std::vector<RecordedMessage> messages;
    // Called for every message box before it is answered; may throw.
    std::function<void(const RecordedMessage&)> onMessage;

    SYSTEMTIME now{2026, 3, 4, 5, 14, 7, 9, 0};  // Thursday 5 March 2026, 14:07:09
    // When set, reading the clock fails with this description.
    std::optional<std::string> clockFailure;
    std::string timeSeparator = ":";

    std::vector<RecordedRun> runs;
    std::function<void(const RecordedRun&)> onRun;
    bool startRunsForReal = false;

    std::vector<RecordedHelp> helpRequests;
    bool helpAnswer = true;
    // When set, help requests go to the real viewer, which answers them.
    bool showHelpForReal = false;

    UINT WindowsDirectory(char* buffer, UINT size) override;
    UINT SystemDirectory(char* buffer, UINT size) override;
    std::string LocalAppDataFolder() override { return localAppDataFolder; }
    int ShowMessage(const std::string& text, const std::string& title, UINT style) override;
    SYSTEMTIME LocalTime() override;
    std::string TimeSeparator() override { return timeSeparator; }
    void RunAndWait(const std::string& application, const std::string& commandLine) override;
    bool ShowHelpContext(HWND owner, const std::string& request, DWORD context) override;
};
