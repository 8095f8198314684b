// The workstation's run lock: one holder at a time, free again when it goes,
// and open to every user so that a standard user's dialog can meet a lock that
// a deployment running as SYSTEM made.

#include "activation/run_lock.h"

#include "support/run_lock_holder.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

namespace {

TEST(RunLock, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    {
        LockHeldElsewhere other;
        ASSERT_TRUE(other.Taken());
        EXPECT_FALSE(RunLock::TryTake()) << "held by another thread, as by another process";
    }
    const auto mine = RunLock::TryTake();
    EXPECT_TRUE(mine);
    LockHeldElsewhere after;
    EXPECT_FALSE(after.Taken());
}

TEST(RunLock, EveryoneMayWaitOnItAndReleaseItButNotChangeIt) {
    const auto lock = RunLock::TryTake();
    ASSERT_TRUE(lock);
    const UniqueKernelHandle mutex(::OpenMutexA(READ_CONTROL, FALSE, kRunMutexName));
    ASSERT_TRUE(mutex);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL dacl = nullptr;
    ASSERT_EQ(::GetSecurityInfo(mutex.Get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    char* text = nullptr;
    ASSERT_TRUE(::ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1,
                                                                       DACL_SECURITY_INFORMATION, &text, nullptr));
    const std::string sddl = text;
    ::LocalFree(text);
    ::LocalFree(descriptor);
    EXPECT_NE(sddl.find(";;0x100001;;;WD)"), std::string::npos) << sddl;  // SYNCHRONIZE | MUTEX_MODIFY_STATE
    EXPECT_EQ(sddl.find(";;GA;;;WD)"), std::string::npos) << sddl;
}

}  // namespace
