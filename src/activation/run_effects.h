#pragma once
// What the actions of a run do to the disk, behind one small interface: a run
// does it, a preview predicts it without changing anything. The actions ask
// every question and make every change through it, so that a preview writes
// the very entries the run would.

#include <windows.h>

#include <set>
#include <string>

class ActionEffects {
public:
    virtual ~ActionEffects() = default;

    // FileExists and IsRegularFile, as the disk stands during the run.
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsFile(const std::string& path) = 0;
    // Copies `source` over `destination` (not over an existing one when
    // `failIfExists`): 0 when done, otherwise the system's error.
    virtual DWORD Copy(const std::string& source, const std::string& destination, bool failIfExists) = 0;
    // WritePrivateProfileStringA; a null `value` removes the key.
    virtual bool WriteSetting(const std::string& section, const std::string& key, const char* value,
                              const std::string& iniPath) = 0;
    // A remark for the entry being written about the last change, then cleared:
    // why a prediction could not be checked. A run has none.
    virtual std::string TakeNote() { return {}; }
};

// The real disk.
class DiskEffects final : public ActionEffects {
public:
    bool Exists(const std::string& path) override;
    bool IsFile(const std::string& path) override;
    DWORD Copy(const std::string& source, const std::string& destination, bool failIfExists) override;
    bool WriteSetting(const std::string& section, const std::string& key, const char* value,
                      const std::string& iniPath) override;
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
    DWORD Copy(const std::string& source, const std::string& destination, bool failIfExists) override;
    bool WriteSetting(const std::string& section, const std::string& key, const char* value,
                      const std::string& iniPath) override;
    std::string TakeNote() override;

private:
    bool Created(const std::string& path) const;

    std::set<std::string> created_;  // upper case: Windows paths ignore case
    std::string note_;
};

// The note on a predicted entry that only the run itself can check.
inline constexpr const char* kUncheckedNewFile = " [unchecked: creates a new file]";
