#pragma once
// Changes to a profile file that reach it all together or not at all. The
// profile service answers every write by writing the whole file anew, so a
// process ended between or inside eight writes would leave mosswin.ini cut
// short; here the writes go to a working copy beside the file, which takes the
// file's place in one step when they are done.

#include <windows.h>

#include <string>

class ProfileEdit {
public:
    // Starts from a copy of the profile file at `path`, beside it. Where no
    // copy can be made there because the account may not create files in that
    // folder (some sites let MX's users write mosswin.ini but not the Windows
    // folder), the changes go to the file itself, one write at a time.
    explicit ProfileEdit(std::string path);
    // An edit that was not committed leaves the file as it was.
    ~ProfileEdit();
    ProfileEdit(const ProfileEdit&) = delete;
    ProfileEdit& operator=(const ProfileEdit&) = delete;

    // WritePrivateProfileStringA on the working copy; a null `value` removes
    // the key. False when the service refused, or the working copy could not
    // be made.
    bool Write(const std::string& section, const std::string& key, const char* value);

    // Puts the working copy in the file's place, keeping the file's
    // attributes and security. 0 when every change written is in the file now
    // (also when nothing was written); otherwise the system's error, and the
    // file as it was.
    DWORD Commit();

private:
    std::string path_;
    std::string working_;  // empty when the changes go to the file itself
    DWORD startError_ = 0;
    bool written_ = false;
    bool committed_ = false;
};
