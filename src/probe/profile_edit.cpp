#include "probe/profile_edit.h"

#include "probe/unique_handle.h"
#include "probe/whole_file_copies.h"

namespace {

void RemoveFile(const std::string& path) {
    if (path.empty()) return;
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
}

// A new, empty file of this process's own in the temporary folder; empty
// when none can be made.
std::string NewTemporaryFile() {
    char folder[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathA(sizeof folder, folder);
    char file[MAX_PATH] = {};
    if (length == 0 || length > MAX_PATH || !::GetTempFileNameA(folder, "cvp", 0, file)) return {};
    return file;
}

}  // namespace

ProfileEdit::ProfileEdit(std::string path) : path_(std::move(path)) {
    // An unknown path is refused outright: the service would take a bare name
    // as a file in the Windows folder.
    if (path_.empty()) {
        startError_ = ERROR_PATH_NOT_FOUND;
        return;
    }
    RemovePartialCopy(path_);
    working_ = PartialCopyPath(path_);
    if (::CopyFileA(path_.c_str(), working_.c_str(), FALSE)) return;
    startError_ = ::GetLastError();
    working_.clear();
    if (startError_ != ERROR_ACCESS_DENIED) return;
    // The folder refuses new files: the working copy goes to the temporary
    // folder, and the file is rewritten in place when the edit is committed.
    working_ = NewTemporaryFile();
    besideTheFile_ = false;
    startError_ = !working_.empty() && ::CopyFileA(path_.c_str(), working_.c_str(), FALSE) ? 0 : ERROR_ACCESS_DENIED;
}

ProfileEdit::~ProfileEdit() {
    if (!committed_) RemoveFile(working_);
}

bool ProfileEdit::Write(const std::string& section, const std::string& key, const char* value) {
    if (startError_ != 0) return false;
    if (!::WritePrivateProfileStringA(section.c_str(), key.c_str(), value, working_.c_str())) return false;
    written_ = true;
    return true;
}

DWORD ProfileEdit::Commit() {
    committed_ = true;
    if (!written_) {
        RemoveFile(working_);
        return 0;
    }
    // The service may keep a profile in memory: all of it goes to the working
    // copy before the copy goes to the disk.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, working_.c_str());
    if (!besideTheFile_) {
        const DWORD error = OverwriteInOneWrite(working_, path_);
        RemoveFile(working_);
        return error;
    }
    if (const DWORD error = FlushToDisk(working_)) {
        RemoveFile(working_);
        return error;
    }
    return PutInPlace(working_, path_);
}
