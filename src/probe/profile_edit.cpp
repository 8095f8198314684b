#include "probe/profile_edit.h"

#include "probe/whole_file_copies.h"

ProfileEdit::ProfileEdit(std::string path) : path_(std::move(path)), working_(PartialCopyPath(path_)) {
    // An unknown path is refused outright: the service would take a bare name
    // as a file in the Windows folder.
    if (path_.empty()) {
        startError_ = ERROR_PATH_NOT_FOUND;
        return;
    }
    RemovePartialCopy(path_);
    if (::CopyFileA(path_.c_str(), working_.c_str(), FALSE)) return;
    startError_ = ::GetLastError();
    if (startError_ == ERROR_ACCESS_DENIED) {
        startError_ = 0;
        working_.clear();
    }
}

ProfileEdit::~ProfileEdit() {
    if (!committed_ && !working_.empty()) RemovePartialCopy(path_);
}

bool ProfileEdit::Write(const std::string& section, const std::string& key, const char* value) {
    if (startError_ != 0) return false;
    const std::string& target = working_.empty() ? path_ : working_;
    if (!::WritePrivateProfileStringA(section.c_str(), key.c_str(), value, target.c_str())) return false;
    written_ = true;
    return true;
}

DWORD ProfileEdit::Commit() {
    committed_ = true;
    if (working_.empty()) return 0;  // written to the file itself, or nothing to write
    if (!written_) {
        RemovePartialCopy(path_);
        return 0;
    }
    // The service may keep a profile in memory: all of it goes to the working
    // copy before the copy goes to the disk.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, working_.c_str());
    if (const DWORD error = FlushToDisk(working_)) {
        RemovePartialCopy(path_);
        return error;
    }
    return PutInPlace(working_, path_);
}
