#pragma once
// What the actions of a run do to the disk, behind one small interface: a run
// does it, a preview predicts it without changing anything. The actions ask
// every question and make every change through it, so that a preview writes
// the very entries the run would.
//
// Every change leaves each file whole, whatever ends the process: copies are
// written beside their file and take its place in one step, and the settings
// of a run reach mosswin.ini together.

#include <windows.h>

#include <memory>
#include <set>
#include <string>

class ProfileEdit;

// What became of one change.
struct FileOutcome {
    DWORD error = 0;   // 0 when done (or, in a preview, predicted to be)
    std::string note;  // why a prediction could not be checked; ends the entry
};

class ActionEffects {
public:
    virtual ~ActionEffects() = default;

    // FileExists and IsRegularFile, as the disk stands during the run.
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsFile(const std::string& path) = 0;

    // A copy of `source` as the new file `destination`; an existing
    // destination is never touched (ERROR_FILE_EXISTS).
    virtual FileOutcome CopyToNew(const std::string& source, const std::string& destination) = 0;
    // A copy of `source` in the place of `destination`, in one step that keeps
    // an existing destination's attributes and security; created when missing.
    virtual FileOutcome Replace(const std::string& source, const std::string& destination) = 0;
    // Removes the file at `path`.
    virtual FileOutcome Remove(const std::string& path) = 0;
    // Leaves an empty file at `path`, unless one is there.
    virtual void Mark(const std::string& path) = 0;
    // Why the existing file at `path` cannot be replaced or removed now; 0 when it can.
    virtual DWORD ReplaceBlocker(const std::string& path) = 0;
    // Removes what a copy to `path`, ended before it finished, left beside it.
    virtual void RemoveLeftover(const std::string& path) = 0;

    // The settings of a run, written together: BeginSettings, any number of
    // WriteSetting (a null `value` removes the key; false when refused), then
    // CommitSettings, which answers 0 once every setting written is in the
    // profile file, or the error that kept all of them out.
    virtual void BeginSettings(const std::string& iniPath) = 0;
    virtual bool WriteSetting(const std::string& section, const std::string& key, const char* value) = 0;
    virtual DWORD CommitSettings() = 0;
};

// The real disk.
class DiskEffects final : public ActionEffects {
public:
    DiskEffects();
    ~DiskEffects() override;

    bool Exists(const std::string& path) override;
    bool IsFile(const std::string& path) override;
    FileOutcome CopyToNew(const std::string& source, const std::string& destination) override;
    FileOutcome Replace(const std::string& source, const std::string& destination) override;
    FileOutcome Remove(const std::string& path) override;
    void Mark(const std::string& path) override;
    DWORD ReplaceBlocker(const std::string& path) override;
    void RemoveLeftover(const std::string& path) override;
    void BeginSettings(const std::string& iniPath) override;
    bool WriteSetting(const std::string& section, const std::string& key, const char* value) override;
    DWORD CommitSettings() override;

private:
    std::unique_ptr<ProfileEdit> settings_;
};

// Predictions from checks that change nothing: a file is opened (never
// created, truncated or written) to learn whether it can be read or written.
// A copy that would create a new file in an existing folder cannot be checked
// without writing; it is predicted to succeed, with a note saying so, and the
// file then counts as existing for the rest of the preview.
class PredictedEffects final : public ActionEffects {
public:
    bool Exists(const std::string& path) override;
    bool IsFile(const std::string& path) override;
    FileOutcome CopyToNew(const std::string& source, const std::string& destination) override;
    FileOutcome Replace(const std::string& source, const std::string& destination) override;
    FileOutcome Remove(const std::string& path) override;
    void Mark(const std::string&) override {}
    DWORD ReplaceBlocker(const std::string& path) override;
    void RemoveLeftover(const std::string&) override {}
    void BeginSettings(const std::string& iniPath) override { iniPath_ = iniPath; }
    bool WriteSetting(const std::string& section, const std::string& key, const char* value) override;
    DWORD CommitSettings() override { return 0; }

private:
    bool Created(const std::string& path) const;
    FileOutcome PredictCopy(const std::string& source, const std::string& destination, bool toNewFile);

    std::set<std::string> created_;  // upper case: Windows paths ignore case
    std::string iniPath_;
};

// The note on a predicted entry that only the run itself can check.
inline constexpr const char* kUncheckedNewFile = " [unchecked: creates a new file]";
