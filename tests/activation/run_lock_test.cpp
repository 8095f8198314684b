// The workstation's run lock: one holder at a time, free again when it goes,
// and open to every user so that a standard user's dialog can meet a lock that
// a deployment running as SYSTEM made.

#include "activation/run_lock.h"

#include "support/run_lock_holder.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <thread>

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

// A run that was killed never released the lock: the next run takes it (and
// puts right what the killed one left).
TEST(RunLock, ALockWhoseHolderEndedWithoutReleasingItIsTaken) {
    // The handle stays open after its thread ends, as a killed process's does
    // until the system closes it, so that the mutex lives on, abandoned.
    UniqueKernelHandle leftOpen;
    std::thread holder([&leftOpen] {
        leftOpen.Reset(::CreateMutexExA(nullptr, kRunMutexName, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE));
        ASSERT_TRUE(leftOpen);
        ASSERT_EQ(::WaitForSingleObject(leftOpen.Get(), 0), WAIT_OBJECT_0);
    });
    holder.join();

    EXPECT_TRUE(RunLock::TryTake());
}

// A lock made by an account whose mutex this one may not open (its security
// grants nothing here) is taken for held: going ahead unguarded could mix two
// runs.
TEST(RunLock, AMutexThisAccountMayNotOpenCountsAsHeld) {
    PSECURITY_DESCRIPTOR nothingGranted = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P", SDDL_REVISION_1, &nothingGranted, nullptr));
    SECURITY_ATTRIBUTES security{sizeof security, nothingGranted, FALSE};
    const UniqueKernelHandle other(::CreateMutexExA(&security, kRunMutexName, 0, SYNCHRONIZE));
    ::LocalFree(nothingGranted);
    ASSERT_TRUE(other);
    const UniqueKernelHandle probe(::OpenMutexA(SYNCHRONIZE, FALSE, kRunMutexName));
    if (probe) GTEST_SKIP() << "this system lets the mutex be opened whatever its security says";

    EXPECT_FALSE(RunLock::TryTake());
}

}  // namespace
