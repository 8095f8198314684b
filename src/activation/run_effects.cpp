/*
 * Implements ActionEffects two ways. DiskEffects makes each change on disk through the probe
 * helpers. PredictedEffects answers the same calls from checks that only open files, and records
 * in created_ each file a predicted copy would make, so that later questions in the same preview
 * see it. On disk, settings go through one ProfileEdit that lives from BeginSettings to
 * CommitSettings.
 */
#include "activation/run_effects.h"

#include "probe/file_probes.h"
#include "probe/paths.h"
#include "probe/profile_edit.h"
#include "probe/text.h"
#include "probe/unique_handle.h"
#include "probe/whole_file_copies.h"

namespace {

FileOutcome Outcome(DWORD error) { return FileOutcome{error, {}}; }

// When the failed call left no code, the fallback keeps the outcome a failure: DeleteFileA failing
// with GetLastError() 0 gives ERROR_ACCESS_DENIED.
DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = ::GetLastError();
    return error != 0 ? error : fallback;
}

}  // namespace

DiskEffects::DiskEffects() = default;
DiskEffects::~DiskEffects() = default;

bool DiskEffects::Exists(const std::string& path) { return FileExists(path); }

bool DiskEffects::IsFile(const std::string& path) { return IsRegularFile(path); }

FileOutcome DiskEffects::CopyToNew(const std::string& source, const std::string& destination) {
    return Outcome(CopyToNewFile(source, destination));
}

FileOutcome DiskEffects::Replace(const std::string& source, const std::string& destination) {
    return Outcome(ReplaceWithCopy(source, destination));
}

FileOutcome DiskEffects::Remove(const std::string& path) {
    return Outcome(::DeleteFileA(path.c_str()) ? 0 : LastErrorOr(ERROR_ACCESS_DENIED));
}

// The handle exists only to create the file and is closed when mark goes out of scope; a failed
// CreateFileA is not reported.
void DiskEffects::Mark(const std::string& path) {
    // OPEN_ALWAYS: a mark that is there already stays as it is.
    const UniqueFile mark(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

DWORD DiskEffects::ReplaceBlocker(const std::string& path) { return ::ReplaceBlocker(path); }

void DiskEffects::RemoveLeftover(const std::string& path) { RemovePartialCopy(path); }

void DiskEffects::BeginSettings(const std::string& iniPath) { settings_ = std::make_unique<ProfileEdit>(iniPath); }

// Refused before BeginSettings and after CommitSettings, when no edit is open.
bool DiskEffects::WriteSetting(const std::string& section, const std::string& key, const char* value) {
    return settings_ != nullptr && settings_->Write(section, key, value);
}

// With no open edit this answers 0; the edit is dropped whatever Commit returns.
DWORD DiskEffects::CommitSettings() {
    if (settings_ == nullptr) return 0;
    const DWORD error = settings_->Commit();
    settings_.reset();
    return error;
}

bool PredictedEffects::Created(const std::string& path) const { return created_.count(UpperAscii(path)) != 0; }

bool PredictedEffects::Exists(const std::string& path) { return Created(path) || FileExists(path); }

bool PredictedEffects::IsFile(const std::string& path) { return Created(path) || IsRegularFile(path); }

FileOutcome PredictedEffects::PredictCopy(const std::string& source, const std::string& destination,
                                          bool toNewFile) {
    // A source that the preview itself would have created counts as readable without being opened.
    if (!Created(source)) {
        if (!FileExists(source)) return Outcome(ERROR_FILE_NOT_FOUND);
        if (!IsRegularFile(source)) return Outcome(ERROR_ACCESS_DENIED);
        if (const DWORD error = OpenError(source, GENERIC_READ)) return Outcome(error);
    }
    // A second copy onto a predicted new file fails for CopyToNew with ERROR_FILE_EXISTS and
    // succeeds for Replace.
    if (Created(destination)) return Outcome(toNewFile ? ERROR_FILE_EXISTS : 0);
    if (FileExists(destination)) {
        if (!IsRegularFile(destination)) return Outcome(ERROR_ACCESS_DENIED);
        if (toNewFile) return Outcome(ERROR_FILE_EXISTS);
        return Outcome(ReplaceBlocker(destination));
    }
    // Exists also counts predicted files, so a copy into a folder that an earlier copy would
    // create is still predicted.
    if (!Exists(FolderOf(destination))) return Outcome(ERROR_PATH_NOT_FOUND);
    created_.insert(UpperAscii(destination));
    return FileOutcome{0, kUncheckedNewFile};
}

FileOutcome PredictedEffects::CopyToNew(const std::string& source, const std::string& destination) {
    return PredictCopy(source, destination, true);
}

FileOutcome PredictedEffects::Replace(const std::string& source, const std::string& destination) {
    return PredictCopy(source, destination, false);
}

FileOutcome PredictedEffects::Remove(const std::string& path) { return Outcome(ReplaceBlocker(path)); }

DWORD PredictedEffects::ReplaceBlocker(const std::string& path) { return ::ReplaceBlocker(path); }

// Every setting gets the same answer, whether mosswin.ini may be written; before BeginSettings
// iniPath_ is empty, so each one is refused.
bool PredictedEffects::WriteSetting(const std::string&, const std::string&, const char*) {
    return !iniPath_.empty() && !HasNoWriteAccess(iniPath_);
}
