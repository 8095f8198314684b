#include "activation/run_effects.h"

#include "probe/file_probes.h"
#include "probe/paths.h"
#include "probe/text.h"
#include "probe/unique_handle.h"

#include <utility>

bool DiskEffects::Exists(const std::string& path) { return FileExists(path); }

bool DiskEffects::IsFile(const std::string& path) { return IsRegularFile(path); }

DWORD DiskEffects::Copy(const std::string& source, const std::string& destination, bool failIfExists) {
    if (::CopyFileA(source.c_str(), destination.c_str(), failIfExists ? TRUE : FALSE)) return 0;
    const DWORD error = ::GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

bool DiskEffects::WriteSetting(const std::string& section, const std::string& key, const char* value,
                               const std::string& iniPath) {
    // An unknown profile path is a failure: the writer would take a bare name
    // as a file in the Windows folder.
    if (iniPath.empty()) return false;
    return ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value, iniPath.c_str()) != 0;
}

namespace {

// 0 when the existing file opens with `access`, otherwise the system's error.
// The file is only opened and closed: nothing in it, nor its times, changes.
DWORD OpenError(const std::string& path, DWORD access) {
    const UniqueFile file(::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file ? 0 : ::GetLastError();
}

}  // namespace

bool PredictedEffects::Created(const std::string& path) const { return created_.count(UpperAscii(path)) != 0; }

bool PredictedEffects::Exists(const std::string& path) { return Created(path) || FileExists(path); }

bool PredictedEffects::IsFile(const std::string& path) { return Created(path) || IsRegularFile(path); }

DWORD PredictedEffects::Copy(const std::string& source, const std::string& destination, bool failIfExists) {
    if (!Created(source)) {
        if (!FileExists(source)) return ERROR_FILE_NOT_FOUND;
        if (!IsRegularFile(source)) return ERROR_ACCESS_DENIED;
        if (const DWORD error = OpenError(source, GENERIC_READ)) return error;
    }
    if (Created(destination)) return failIfExists ? ERROR_FILE_EXISTS : 0;
    if (FileExists(destination)) {
        if (!IsRegularFile(destination)) return ERROR_ACCESS_DENIED;
        if (failIfExists) return ERROR_FILE_EXISTS;
        return OpenError(destination, GENERIC_WRITE);
    }
    if (!Exists(FolderOf(destination))) return ERROR_PATH_NOT_FOUND;
    created_.insert(UpperAscii(destination));
    note_ = kUncheckedNewFile;
    return 0;
}

bool PredictedEffects::WriteSetting(const std::string&, const std::string&, const char*, const std::string& iniPath) {
    return !iniPath.empty() && !HasNoWriteAccess(iniPath);
}

std::string PredictedEffects::TakeNote() { return std::exchange(note_, {}); }
