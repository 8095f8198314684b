// /preview, /verify and /restore as deployment tools and administrators run
// them, and one run at a time: exit codes, what goes where, and the run lock.

#include "app/command_line.h"

#include "activation/run_lock.h"
#include "activation/texts.h"
#include "activation/activation_plan.h"
#include "app/console_platform.h"
#include "probe/file_probes.h"
#include "support/fake_platform.h"
#include "support/held_file.h"
#include "support/mx_installation.h"
#include "support/run_lock_holder.h"
#include "support/captured_output.h"
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"

#include <gtest/gtest.h>

namespace {

// Every Run clears the captured output first, so `out` and `err` hold that call's output alone.
class AdminSwitches : public ::testing::Test {
protected:
    AdminSwitches() { mx.Attach(system); }

    int Run(const std::vector<std::string>& args) {
        captured.Clear();
        ConsolePlatform console(system, captured.outSink, captured.errSink);
        return RunCommandLine(args, mx.payloadFolder, console, captured.outSink, captured.errSink);
    }

    // The last line of standard output.
    std::string LastLine() const {
        // One trailing newline is dropped, then the text after the last newline is taken. "a\nb\n"
        // gives "b"; with no newline left, rfind gives npos and npos + 1 is 0, so the whole text
        // is returned.
        std::string text = out;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }

    MxInstallation mx;
    FakePlatform system;
    CapturedOutput captured;
    const std::string& out = captured.out;
    const std::string& err = captured.err;
};

TEST_F(AdminSwitches, PreviewFramesTheRunsEntriesAndExitsOneWhenAnErrorIsPredicted) {
    const TreeSnapshot before = SnapshotTree(mx.root);
    EXPECT_EQ(Run({"/preview", "diri02"}), kExitDone);
    // rfind at position 0 equal to 0 checks that the output starts with the framing line and the
    // log header.
    EXPECT_EQ(out.rfind("Preview of an activation of DIRI02: what its log would hold. Nothing is changed.\n"
                              "CV MX customisation\n",
                              0),
              0u)
        << out;
    EXPECT_EQ(LastLine(), "Preview: no errors predicted.");
    EXPECT_EQ(err, "");

    // Removing the Support folder makes the SUPPORT setting an error the preview predicts, giving
    // exit 1.
    RemoveTree(mx.payloadFolder + "\\MXChange\\Support");
    EXPECT_EQ(Run({"-PREVIEW", "VUZO04"}), kExitDoneWithErrors);
    EXPECT_EQ(LastLine(), "Preview: errors predicted.");
    EXPECT_NE(out.find("Action error - Unable to set mosswin.ini [MXAcChange 16]SUPPORT - Folder does not exist: "),
              std::string::npos);
    const TreeSnapshot after = SnapshotTree(mx.root);
    // A preview writes no log and leaves mosswin.ini as the snapshot held it.
    EXPECT_EQ(after.count("\\Payload\\Actions_Log.txt"), 0u) << "no log";
    EXPECT_EQ(after.at("\\Windows\\mosswin.ini"), before.at("\\Windows\\mosswin.ini"));
}

TEST_F(AdminSwitches, VerifyIsCompliantOnlyForTheEditionActivated) {
    // Nothing activated yet: no edition to default to.
    EXPECT_EQ(Run({"/verify"}), kExitDoneWithErrors);
    EXPECT_EQ(out, "Differs: no customisation edition is active in " + mx.iniPath + "\nNot compliant: 1 item differs\n");

    ASSERT_EQ(Run({"/activate", "VUZO04"}), kExitDone);
    EXPECT_EQ(Run({"/verify"}), kExitDone) << out;
    EXPECT_EQ(LastLine(), "Compliant: VUZO04");
    EXPECT_EQ(Run({"/verify", "vuzo04"}), kExitDone);
    // Checking the other edition gives 8 differences: 3 edition files and 5 edition settings.
    EXPECT_EQ(Run({"/verify", "DIRI02"}), kExitDoneWithErrors);
    EXPECT_EQ(LastLine(), "Not compliant: 8 items differ");
    EXPECT_EQ(err, "");
}

TEST_F(AdminSwitches, RestoreTakesAnActivationBackAndThenHasNothingLeftToChange) {
    // Restoring with nothing to restore exits 0 and writes no log.
    EXPECT_EQ(Run({"/restore"}), kExitDone);
    EXPECT_EQ(out, "Nothing to restore: there is no backup of MX's files or of mosswin.ini, and nothing of the "
                   "customisation's in their places.\n");
    EXPECT_FALSE(FileExists(mx.LogPath()));

    ASSERT_EQ(Run({"/activate", "DIRI02"}), kExitDone);
    EXPECT_EQ(Run({"-Restore"}), kExitDone);
    EXPECT_NE(out.find("Action OK - restore MXRoad.pss from MXRoad_original.pss"), std::string::npos);
    EXPECT_NE(out.find("CV MX customisation restore complete.\nNo errors encountered.\n"
                             "Restore actions logged to file:\n" + mx.LogPath() + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(ReadFileBytes(mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
    // After the restore, /status finds no customisation version.
    EXPECT_EQ(Run({"/status"}), kExitDone);
    EXPECT_EQ(LastLine(), "Corvane MX customisation version: Not found");

    // A read-only defmods.txt cannot receive its backup back, which gives exit 1.
    SetReadOnly(mx.mossSysFolder + "\\defmods.txt", true);
    EXPECT_EQ(Run({"/restore"}), kExitDoneWithErrors) << "a backup that cannot be copied back is an error";
}

TEST_F(AdminSwitches, WhileAnotherRunHoldsTheLockActivateAndRestoreChangeNothingAndExit1618) {
    ASSERT_EQ(Run({"/activate", "DIRI02"}), kExitDone);
    const TreeSnapshot before = SnapshotTree(mx.root);
    {
        // Another thread holds the run lock. Each switch that changes things exits 1618, printing
        // only the lock message on standard error.
        LockHeldElsewhere other;
        ASSERT_TRUE(other.Taken());
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"/activate", "VUZO04"}, {"/restore"}, {"/uninstall"}}) {
            SCOPED_TRACE(args[0]);
            EXPECT_EQ(Run(args), kExitAnotherRunActive);
            EXPECT_EQ(out, "");
            EXPECT_EQ(err, std::string(kAnotherRunActive) + "\n");
        }
        // The snapshot taken before the lock still matches, so no log was written either.
        EXPECT_EQ(TreeDifferences(before, SnapshotTree(mx.root)), "") << "not even the log";
        // The switches that change nothing do not wait for the lock.
        EXPECT_EQ(Run({"/status"}), kExitDone);
        EXPECT_EQ(Run({"/verify"}), kExitDone);
        EXPECT_EQ(Run({"/preview", "VUZO04"}), kExitDone);
    }
    // The lock goes when `other` leaves its scope.
    EXPECT_EQ(Run({"/activate", "VUZO04"}), kExitDone) << "free again once the other run ends";
}

// What an uninstallation runs: exit 1 only while the program must stay to try
// again (MX holds a file), and nothing changed then; MX gone is no reason to
// keep the program.
TEST_F(AdminSwitches, UninstallRestoresAndFailsOnlyWhileMxHoldsAFile) {
    ASSERT_EQ(Run({"/activate", "DIRI02"}), kExitDone);
    const std::string pss = mx.publicStylesFolder + "\\MXRoad.pss";
    {
        // An unshared open handle on MXRoad.pss stands for MX holding it: the restore refuses
        // everything and exits 1, so the program stays to try again.
        const UniqueFile held = HoldWithoutSharing(pss);
        EXPECT_EQ(Run({"/uninstall"}), kExitDoneWithErrors);
        EXPECT_NE(out.find("Action error - nothing was restored: "), std::string::npos) << out;
    }
    // The settings still name DIRI02, so the refusal changed nothing.
    EXPECT_EQ(mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), mx.payloadFolder + "\\CVN_macros\\DIRI02")
        << "nothing changed while MX held a file";

    EXPECT_EQ(Run({"/uninstall"}), kExitDone);
    EXPECT_EQ(ReadFileBytes(pss), MxInstallation::MxContent("MXRoad.pss"));
    // A second uninstall with nothing left to restore still exits 0.
    EXPECT_EQ(Run({"/uninstall"}), kExitDone) << "nothing left to restore";

    // A backup missing is in the log, but a retry would not mend it: the
    // program may go.
    ASSERT_EQ(Run({"/activate", "VUZO04"}), kExitDone);
    // The missing backup is logged as an error, but the exit stays 0 because a retry would not
    // bring it back.
    RemoveTree(mx.mossSysFolder + "\\defmods_original.txt");
    EXPECT_EQ(Run({"/uninstall"}), kExitDone);
    EXPECT_NE(out.find("Errors encountered."), std::string::npos) << out;

    // Without mosswin.ini, MX counts as not installed; the run prints one line and exits 0.
    RemoveTree(mx.iniPath);
    EXPECT_EQ(Run({"/uninstall"}), kExitDone);
    EXPECT_EQ(out, "MX is not installed here (no mosswin.ini in the Windows folder): nothing to restore.\n");
}

// Activating DIRI02 with its template, then VUZO04, which has none: the run
// leaves DWGTEMPLATE alone as it always has, but says so, and /verify counts
// the other edition's template as a difference: MX would mix the two.
TEST_F(AdminSwitches, ATemplateLeftFromTheOtherEditionIsToldAndIsNotCompliant) {
    // DIRI02's first template probe exists, so activating DIRI02 sets DWGTEMPLATE to it, as the
    // assert shows.
    const DriveCFile diri02Template(FirstTemplateProbe(kEditionDiri02));
    ASSERT_EQ(Run({"/activate", "DIRI02"}), kExitDone);
    ASSERT_EQ(mx.ReadIni(MxInstallation::kChangeSection, "DWGTEMPLATE"), FirstTemplateProbe(kEditionDiri02));

    // Neither of VUZO04's probes exists. The run keeps DIRI02's DWGTEMPLATE and exits 0, with only
    // a warning on standard error.
    EXPECT_EQ(Run({"/activate", "VUZO04"}), kExitDone);

    const std::string left = "mosswin.ini [MXAcChange 16]DWGTEMPLATE names DIRI02's drawing template " +
                             FirstTemplateProbe(kEditionDiri02) + ": VUZO04 has none (" +
                             FirstTemplateProbe(kEditionVuzo04) + " or " + SecondTemplateProbe(kEditionVuzo04) + ")";
    EXPECT_EQ(err, "Warning: " + left + "\n");
    // The same text that is a warning for /activate is one difference for /verify.
    EXPECT_EQ(Run({"/verify", "VUZO04"}), kExitDoneWithErrors);
    EXPECT_NE(out.find("Differs: " + left + "\n"), std::string::npos) << out;
    EXPECT_EQ(LastLine(), "Not compliant: 1 item differs");
}

// UAC's per-user copies of mosswin.ini: /activate warns of this user's, as
// /status does; /verify, run as SYSTEM or an administrator by detection
// rules, looks in every user profile's VirtualStore.
TEST_F(AdminSwitches, PerUserCopiesOfMosswinIniAreToldByActivateAndFoundInEveryProfile) {
    TempFolder users;
    system.localAppDataFolder = users / "Admin\\AppData\\Local";
    // Three profiles sit in a temp folder, with Admin as the current user.
    system.userProfileFolders = {users / "Admin", users / "Alice", users / "Bob"};
    // The drive is dropped so the Windows folder's path can be nested under each profile's
    // VirtualStore.
    const std::string windowsBelow = mx.windowsFolder.substr(2) + "\\mosswin.ini";
    const std::string admins = users / ("Admin\\AppData\\Local\\VirtualStore" + windowsBelow);
    const std::string alices = users / ("Alice\\AppData\\Local\\VirtualStore" + windowsBelow);
    WriteFileBytes(admins, "[LICINFO]\r\n");

    // A copy in this user's VirtualStore is only a warning; the activation still exits 0.
    EXPECT_EQ(Run({"/activate", "DIRI02"}), kExitDone);
    EXPECT_EQ(err, "Warning: a per-user copy of mosswin.ini is in " + admins +
                       ": MX started by this user may read it instead of " + mx.iniPath + "\n");

    RemoveTree(admins);
    WriteFileBytes(alices, "[LICINFO]\r\n");
    // With the copy moved to Alice's profile, /verify still finds it. It reports OK for Admin and
    // Bob, so only one item differs.
    EXPECT_EQ(Run({"/verify"}), kExitDoneWithErrors);
    EXPECT_NE(out.find("Differs: a per-user copy of mosswin.ini is in " + alices), std::string::npos) << out;
    for (const char* user : {"Admin", "Bob"}) {
        EXPECT_NE(out.find("OK: no per-user copy of mosswin.ini in " + users / user), std::string::npos) << out;
    }
    EXPECT_EQ(LastLine(), "Not compliant: 1 item differs");
}

}  // namespace
