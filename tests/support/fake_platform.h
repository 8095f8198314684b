#pragma once
// A platform of the test's own: folders the test sets, scripted message-box
// answers, a fixed clock, and program starts and help requests that are
// recorded (and, when asked, made as well by the real platform it wraps).
// Nothing reaches the real system unless the test asks for it: a Windows
// folder the test forgot to set is no Windows folder at all, never the
// prefix's own.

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

class FakePlatform : public Platform {
public:
    FakePlatform();

    // The folder services answer these as the system would: the text and a
    // NUL when it fits the buffer, otherwise nothing written. Unset, the
    // service writes nothing: discovery then finds no Windows folder. The
    // system folder starts as the real one (Notepad and the help library are
    // loaded from it).
    std::optional<std::string> windowsFolder;
    std::optional<std::string> systemFolder;
    // The user's local application-data folder and the workstation's user
    // profiles; by default none, so that no test looks at a real VirtualStore
    // by accident.
    std::string localAppDataFolder;
    std::vector<std::string> userProfileFolders;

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
    std::vector<std::string> UserProfileFolders() override { return userProfileFolders; }
    int ShowMessage(const std::string& text, const std::string& title, UINT style) override;
    SYSTEMTIME LocalTime() override;
    std::string TimeSeparator() override { return timeSeparator; }
    void RunAndWait(const std::string& application, const std::string& commandLine) override;
    bool ShowHelpContext(HWND owner, const std::string& request, DWORD context) override;

    // The real platform, for what a test asks to be done for real.
    Win32Platform& Real() { return real_; }

private:
    Win32Platform real_;
};
