#pragma once
// One run at a time on a workstation. Two runs that change MX's files and
// mosswin.ini together mix the two editions, and the profile service can
// damage mosswin.ini itself; so every run that changes anything (an
// activation from the dialog or the command line, a restore) first takes a
// named mutex that every session sees, and one that finds it taken changes
// nothing.

#include "activation/texts.h"
#include "probe/unique_handle.h"

#include <optional>

// The mutex's name: in the Global namespace, so that a deployment running as
// SYSTEM and a user's dialog in another session meet on it.
inline constexpr const char* kRunMutexName = "Global\\Corvane.MXCustomisation.Run";

class RunLock {
public:
    // Takes the lock without waiting, or answers nothing when another run
    // holds it. A mutex made by another account that this one may not open
    // (access denied) counts as held; so does any other failure to take it,
    // since going ahead unguarded could mix two runs.
    static std::optional<RunLock> TryTake();

    // Released by the thread that took it, when it goes.
    RunLock(RunLock&&) noexcept = default;
    RunLock& operator=(RunLock&&) = delete;
    ~RunLock();

private:
    explicit RunLock(UniqueKernelHandle mutex) : mutex_(std::move(mutex)) {}
    UniqueKernelHandle mutex_;
};
