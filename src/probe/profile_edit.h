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
    // folder (sites let MX's users write mosswin.ini, never the Windows
    // folder), the copy is made in the temporary folder instead, and the
    // commit rewrites the file in place with one write: no step can then swap
    // the whole file, but a process ended meanwhile finds it whole, never
    // emptied as the service's own rewrite of every setting could leave it.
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
    std::string working_;         // the working copy
    bool besideTheFile_ = true;   // false: in the temporary folder
    DWORD startError_ = 0;
    bool written_ = false;
    bool committed_ = false;
};
