// One run at a time, with real processes on the prefix's real mosswin.ini: a
// second run changes nothing and answers 1618, and runs started together
// never mix two editions.

#include "activation/run_lock.h"
#include "activation/texts.h"
#include "probe/process_start.h"
#include "probe/unique_handle.h"
#include "support/mx_installation.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"
#include "support/windows_folder_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The fixture's installation, its mosswin.ini as the prefix's real one, and
// the console twin in its payload folder.
class OneRunAtATime : public ::testing::Test {
protected:
    OneRunAtATime() {
        WriteFileBytes(real.PathOf("mosswin.ini"), mx.StandardIni());
        RemoveTree(real.PathOf("mosswin.ini_cvcust"));
        EXPECT_TRUE(::CopyFileA(CONSOLE_PROGRAM_PATH, program.c_str(), FALSE));
    }

    ProgramRun Run(const std::string& switches) { return RunProgram(Quoted(program) + " " + switches); }

    MxInstallation mx;
    ScopedWindowsFolderFiles real{{"mosswin.ini", "mosswin.ini_cvcust"}};
    const std::string program = mx.payloadFolder + "\\ActivateCustomisation.com";
};

TEST_F(OneRunAtATime, WhileThisProcessHoldsTheLockTheProgramChangesNothingAndAnswers1618) {
    const TreeSnapshot before = SnapshotTree(mx.root);
    const std::string ini = ReadFileBytes(real.PathOf("mosswin.ini")).value();
    {
        const auto held = RunLock::TryTake();
        ASSERT_TRUE(held);
        for (const char* switches : {"/activate DIRI02", "/restore"}) {
            SCOPED_TRACE(switches);
            const ProgramRun run = Run(switches);
            EXPECT_EQ(run.exitCode, 1618u);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, std::string(kAnotherRunActive) + "\n");
        }
        EXPECT_EQ(Run("/status").exitCode, 0u) << "reading needs no lock";
    }
    EXPECT_EQ(TreeDifferences(before, SnapshotTree(mx.root)), "");
    EXPECT_EQ(ReadFileBytes(real.PathOf("mosswin.ini")), ini);
    EXPECT_EQ(Run("/activate DIRI02").exitCode, 0u) << "and runs once the lock is free";
}

// Started together, the two runs either follow each other or one declines;
// whichever edition ends up active, the workstation is wholly that edition.
TEST_F(OneRunAtATime, TwoActivationsStartedTogetherNeverMixTheEditions) {
    int declined = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::array<StartedProcess, 2> runs;
        const std::array<const char*, 2> editions = {"DIRI02", "VUZO04"};
        for (std::size_t i = 0; i < runs.size(); ++i) {
            StartOptions options;
            options.application = program;
            options.creationFlags = CREATE_NO_WINDOW;
            runs[i] = StartProcess(Quoted(program) + " /activate " + editions[(i + round) % 2], options);
            ASSERT_TRUE(runs[i].process);
        }
        for (const StartedProcess& run : runs) {
            ASSERT_EQ(::WaitForSingleObject(run.process.Get(), 60000), WAIT_OBJECT_0);
            DWORD code = 0;
            ::GetExitCodeProcess(run.process.Get(), &code);
            EXPECT_TRUE(code == 0 || code == 1618) << code;
            declined += code == 1618 ? 1 : 0;
        }
        const ProgramRun verify = Run("/verify");
        EXPECT_EQ(verify.exitCode, 0u) << verify.out;
    }
    RecordProperty("declined", declined);
}

}  // namespace
