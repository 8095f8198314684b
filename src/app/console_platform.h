#pragma once
// The platform for command-line use: no message box is ever shown, nothing
// waits for input and nothing is started. It wraps another platform, whose
// folders, clock and locale pass through unchanged.

#include "probe/platform.h"
#include "probe/text_output.h"

class ConsolePlatform : public Platform {
public:
    ConsolePlatform(Platform& system, const TextOutput& out, const TextOutput& err)
        : system_(system), out_(out), err_(err) {}

    UINT WindowsDirectory(char* buffer, UINT size) override { return system_.WindowsDirectory(buffer, size); }
    UINT SystemDirectory(char* buffer, UINT size) override { return system_.SystemDirectory(buffer, size); }
    std::string LocalAppDataFolder() override { return system_.LocalAppDataFolder(); }
    std::vector<std::string> UserProfileFolders() override { return system_.UserProfileFolders(); }
    SYSTEMTIME LocalTime() override { return system_.LocalTime(); }
    std::string TimeSeparator() override { return system_.TimeSeparator(); }

    // A message goes to standard error. A question (Yes/No) is printed to
    // standard output without its closing line, the question itself, and is
    // answered No.
    int ShowMessage(const std::string& text, const std::string& title, UINT style) override;
    // Nothing is started from a command line: no one would be there to close it.
    void RunAndWait(const std::string&, const std::string&) override {}
    bool ShowHelpContext(HWND, const std::string&, DWORD) override { return false; }

private:
    Platform& system_;
    const TextOutput& out_;
    const TextOutput& err_;
};
