#include "activation/run_lock.h"

#include <sddl.h>

namespace {

// Everyone may wait on the mutex and release what it owns; only SYSTEM and
// administrators may do more (change its security, for one). Without this, a
// mutex that SYSTEM created would be closed to a standard user's dialog.
constexpr const char* kRunMutexSecurity = "D:(A;;0x00100001;;;WD)(A;;GA;;;SY)(A;;GA;;;BA)";

class LocalMemory {
public:
    LocalMemory() = default;
    ~LocalMemory() {
        if (memory_ != nullptr) ::LocalFree(memory_);
    }
    LocalMemory(const LocalMemory&) = delete;
    LocalMemory& operator=(const LocalMemory&) = delete;
    PSECURITY_DESCRIPTOR* Out() { return &memory_; }
    PSECURITY_DESCRIPTOR Get() const { return memory_; }

private:
    PSECURITY_DESCRIPTOR memory_ = nullptr;
};

}  // namespace

std::optional<RunLock> RunLock::TryTake() {
    LocalMemory descriptor;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(kRunMutexSecurity, SDDL_REVISION_1, descriptor.Out(),
                                                                nullptr)) {
        return std::nullopt;
    }
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.Get(), FALSE};
    // Only the rights the lock needs: an existing mutex made by another account
    // grants those to everyone.
    UniqueKernelHandle mutex(::CreateMutexExA(&security, kRunMutexName, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE));
    if (!mutex) return std::nullopt;
    const DWORD wait = ::WaitForSingleObject(mutex.Get(), 0);
    // Abandoned: a run ended without releasing it (it was killed). The lock is
    // ours now; what that run left is for this one to put right.
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return std::nullopt;
    return RunLock(std::move(mutex));
}

RunLock::~RunLock() {
    if (mutex_) ::ReleaseMutex(mutex_.Get());
}
