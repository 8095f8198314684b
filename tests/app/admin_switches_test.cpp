// /preview, /verify and /restore as deployment tools and administrators run
// them, and one run at a time: exit codes, what goes where, and the run lock.

#include "app/command_line.h"

#include "activation/run_lock.h"
#include "app/console_platform.h"
#include "probe/file_probes.h"
#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "support/run_lock_holder.h"
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class AdminSwitches : public ::testing::Test {
protected:
    AdminSwitches() { mx.Attach(system); }

    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        ConsolePlatform console(system, out, err);
        return RunCommandLine(args, mx.payloadFolder, console, out, err);
    }

    // The last line of standard output.
    std::string LastLine() const {
        std::string text = out.str();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }

    MxInstallation mx;
    FakePlatform system;
    std::ostringstream out, err;
};

TEST_F(AdminSwitches, PreviewFramesTheRunsEntriesAndExitsOneWhenAnErrorIsPredicted) {
    const TreeSnapshot before = SnapshotTree(mx.root);
    EXPECT_EQ(Run({"/preview", "diri02"}), kExitDone);
    EXPECT_EQ(out.str().rfind("Preview of an activation of DIRI02: what its log would hold. Nothing is changed.\n"
                              "CV MX customisation\n",
                              0),
              0u)
        << out.str();
    EXPECT_EQ(LastLine(), "Preview: no errors predicted.");
    EXPECT_EQ(err.str(), "");

    RemoveTree(mx.payloadFolder + "\\MXChange\\Support");
    EXPECT_EQ(Run({"-PREVIEW", "VUZO04"}), kExitDoneWithErrors);
    EXPECT_EQ(LastLine(), "Preview: errors predicted.");
    EXPECT_NE(out.str().find("Action error - Unable to set mosswin.ini [MXAcChange 16]SUPPORT - Folder does not exist: "),
              std::string::npos);
    const TreeSnapshot after = SnapshotTree(mx.root);
    EXPECT_EQ(after.count("\\Payload\\Actions_Log.txt"), 0u) << "no log";
    EXPECT_EQ(after.at("\\Windows\\mosswin.ini"), before.at("\\Windows\\mosswin.ini"));
}

TEST_F(AdminSwitches, VerifyIsCompliantOnlyForTheEditionActivated) {
    // Nothing activated yet: no edition to default to.
    EXPECT_EQ(Run({"/verify"}), kExitDoneWithErrors);
    EXPECT_EQ(out.str(), "Differs: no customisation edition is active in " + mx.iniPath + "\nNot compliant: 1 item differs\n");

    ASSERT_EQ(Run({"/activate", "VUZO04"}), kExitDone);
    EXPECT_EQ(Run({"/verify"}), kExitDone) << out.str();
    EXPECT_EQ(LastLine(), "Compliant: VUZO04");
    EXPECT_EQ(Run({"/verify", "vuzo04"}), kExitDone);
    EXPECT_EQ(Run({"/verify", "DIRI02"}), kExitDoneWithErrors);
    EXPECT_EQ(LastLine(), "Not compliant: 8 items differ");
    EXPECT_EQ(err.str(), "");
}

TEST_F(AdminSwitches, RestoreTakesAnActivationBackAndThenHasNothingLeftToChange) {
    EXPECT_EQ(Run({"/restore"}), kExitDone);
    EXPECT_EQ(out.str(), "Nothing to restore: there is no backup of MX's files or of mosswin.ini.\n");
    EXPECT_FALSE(FileExists(mx.LogPath()));

    ASSERT_EQ(Run({"/activate", "DIRI02"}), kExitDone);
    EXPECT_EQ(Run({"-Restore"}), kExitDone);
    EXPECT_NE(out.str().find("Action OK - restore MXRoad.pss from MXRoad_original.pss"), std::string::npos);
    EXPECT_NE(out.str().find("CV MX customisation restore complete.\nNo errors encountered.\n"
                             "Restore actions logged to file:\n" + mx.LogPath() + "\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(ReadFileBytes(mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(Run({"/status"}), kExitDone);
    EXPECT_EQ(LastLine(), "Corvane MX customisation version: Not found");

    SetReadOnly(mx.mossSysFolder + "\\defmods.txt", true);
    EXPECT_EQ(Run({"/restore"}), kExitDoneWithErrors) << "a backup that cannot be copied back is an error";
}

TEST_F(AdminSwitches, WhileAnotherRunHoldsTheLockActivateAndRestoreChangeNothingAndExit1618) {
    ASSERT_EQ(Run({"/activate", "DIRI02"}), kExitDone);
    const TreeSnapshot before = SnapshotTree(mx.root);
    {
        LockHeldElsewhere other;
        ASSERT_TRUE(other.Taken());
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"/activate", "VUZO04"}, {"/restore"}}) {
            SCOPED_TRACE(args[0]);
            EXPECT_EQ(Run(args), kExitAnotherRunActive);
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(err.str(), std::string(kAnotherRunActive) + "\n");
        }
        EXPECT_EQ(TreeDifferences(before, SnapshotTree(mx.root)), "") << "not even the log";
        // The switches that change nothing do not wait for the lock.
        EXPECT_EQ(Run({"/status"}), kExitDone);
        EXPECT_EQ(Run({"/verify"}), kExitDone);
        EXPECT_EQ(Run({"/preview", "VUZO04"}), kExitDone);
    }
    EXPECT_EQ(Run({"/activate", "VUZO04"}), kExitDone) << "free again once the other run ends";
}

}  // namespace
