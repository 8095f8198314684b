#pragma once
// The operating-system services that tests cannot make real, behind one small
// interface. Files, file search, copies and the profile service are not here:
// they stay real everywhere, so that tests exercise them under the real system.

#include <windows.h>

#include <string>
#include <vector>

class Platform {
public:
    virtual ~Platform() = default;

    // Fills `buffer` (of `size` characters) exactly as GetWindowsDirectoryA does;
    // returns that service's count.
    virtual UINT WindowsDirectory(char* buffer, UINT size) = 0;
    // The same for GetSystemDirectoryA.
    virtual UINT SystemDirectory(char* buffer, UINT size) = 0;
    // The user's local application-data folder (%LOCALAPPDATA%), which holds
    // the per-user VirtualStore; empty when the user has none.
    virtual std::string LocalAppDataFolder() = 0;
    // The folder of every user profile on this workstation, from the system's
    // list of profiles: where each user's VirtualStore lies, for a check made
    // as SYSTEM or an administrator.
    virtual std::vector<std::string> UserProfileFolders() = 0;

    // A modal message box; returns the button chosen (IDOK, IDYES, ...).
    // `style` carries the MB_ flags for buttons and icon.
    virtual int ShowMessage(const std::string& text, const std::string& title, UINT style) = 0;

    // The local date and time, for the actions log's header.
    virtual SYSTEMTIME LocalTime() = 0;
    // The user's time separator (":" in most locales); empty when none is set.
    virtual std::string TimeSeparator() = 0;

    // Starts `commandLine` as a new process and returns once it has ended.
    // `application` names the executable to start; when empty, the system takes
    // the program from the command line's first token. A program that cannot be
    // started returns at once, without a word.
    virtual void RunAndWait(const std::string& application, const std::string& commandLine) = 0;

    // Opens compiled help: `request` is the help file's path, optionally followed
    // by ">" and a window name; `context` is a context number. Returns false when
    // the help viewer could not be reached or refused the request.
    virtual bool ShowHelpContext(HWND owner, const std::string& request, DWORD context) = 0;
};

// The real services. Message boxes are owned by `Owner()` when it is set.
class Win32Platform : public Platform {
public:
    UINT WindowsDirectory(char* buffer, UINT size) override;
    UINT SystemDirectory(char* buffer, UINT size) override;
    std::string LocalAppDataFolder() override;
    std::vector<std::string> UserProfileFolders() override;
    int ShowMessage(const std::string& text, const std::string& title, UINT style) override;
    SYSTEMTIME LocalTime() override;
    std::string TimeSeparator() override;
    void RunAndWait(const std::string& application, const std::string& commandLine) override;
    bool ShowHelpContext(HWND owner, const std::string& request, DWORD context) override;

    void SetOwner(HWND owner) { owner_ = owner; }
    HWND Owner() const { return owner_; }

private:
    HWND owner_ = nullptr;
};
