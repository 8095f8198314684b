// The package after its first installation, as deployment tools drive it: the
// install command run again on the installed product (Intune does so wherever
// the detection script finds the workstation not as the command's edition
// leaves it), repairs, a refused installation and removals.

#include "package_fixture.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

namespace {

// The edition the package saved for repairs (this test is a 64-bit program:
// it reads the 64-bit registry).
std::string SavedEdition() {
    char value[64] = {};
    DWORD size = sizeof value;
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\Corvane\\MX Customisation", "Edition",
                       RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return "<none>";
    }
    return value;
}

// What a user or another program might change after an activation: one of
// the eight settings in mosswin.ini and MX's style file.
class DriftingWorkstation : public PackageTest {
protected:
    void Drift() {
        ::WritePrivateProfileStringA("METRIC LOCATIONS", "PrivateStyles", "C:\\Elsewhere",
                                     windowsFiles.PathOf("mosswin.ini").c_str());
        WriteFileBytes(mx.publicStylesFolder + "\\MXRoad.pss", "changed by hand");
    }

    // Drift, then `mend` runs: the workstation is as activating `edition` leaves it.
    void ExpectDriftMendedBy(const std::function<ProgramRun()>& command, const std::string& edition) {
        Drift();
        const ProgramRun drifted = Verify(kProgramFolder, edition);
        ASSERT_EQ(drifted.exitCode, 1u) << drifted.out << drifted.err;

        const ProgramRun mend = command();

        ASSERT_EQ(mend.exitCode, 0u) << mend.out << mend.err;
        EXPECT_TRUE(IsInstalled(PRODUCT_CODE));
        ExpectActivated(kProgramFolder, edition);
    }
};

// Both editions are one product with one product code, so the install command
// with the other edition runs on the installed product: it activates that
// edition, and run again it mends what drifted.
TEST_F(DriftingWorkstation, InstallCommandSwitchesTheInstalledEditionAndMendsDrift) {
    ASSERT_EQ(RunBatch(InstallCommand("DIRI02"), PACKAGE_MSI_FOLDER).exitCode, 0u);
    ExpectActivated(kProgramFolder, "DIRI02");

    const ProgramRun toVuzo04 = RunBatch(InstallCommand("VUZO04"), PACKAGE_MSI_FOLDER);

    ASSERT_EQ(toVuzo04.exitCode, 0u) << toVuzo04.out << toVuzo04.err;
    EXPECT_TRUE(IsInstalled(PRODUCT_CODE));
    ExpectActivated(kProgramFolder, "VUZO04");
    EXPECT_EQ(Verify(kProgramFolder, "DIRI02").exitCode, 1u) << "DIRI02 still compliant";

    ExpectDriftMendedBy([] { return RunBatch(InstallCommand("VUZO04"), PACKAGE_MSI_FOLDER); }, "VUZO04");
}

// Group Policy's switch of a fleet installed with the package: a startup
// script that runs the install command on the installed product (by its
// product code, from the package Windows keeps) unless the workstation is
// already as VUZO04 leaves it. Where the package is not installed it does
// nothing.
TEST_F(PackageTest, SwitchStartupScriptSwitchesAnInstalledProductOnce) {
    const std::string script = Recipe("gpo-switch.cmd");
    const ProgramRun withoutPackage = RunBatch(script, PACKAGE_MSI_FOLDER);
    EXPECT_EQ(withoutPackage.exitCode, 0u) << withoutPackage.out << withoutPackage.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ASSERT_EQ(RunBatch(InstallCommand("DIRI02"), PACKAGE_MSI_FOLDER).exitCode, 0u);

    const ProgramRun first = RunBatch(script, PACKAGE_MSI_FOLDER);

    ASSERT_EQ(first.exitCode, 0u) << first.out << first.err;
    ExpectActivated(kProgramFolder, "VUZO04");
    const std::string log = ReadFileBytes("C:\\Windows\\Temp\\ActivateCustomisation-switch.log").value_or("");
    EXPECT_NE(log.find("Property(S): EDITION = VUZO04"), std::string::npos) << log;

    ExpectRunAgainActivatesNothing(script);
}

// A repair, a reinstallation and the install command without EDITION activate
// the edition installed last: here DIRI02, switched to after a first
// installation of the default VUZO04. A bad EDITION is refused on the
// installed product too, changing nothing.
TEST_F(DriftingWorkstation, RepairsKeepTheEditionInstalledLast) {
    ASSERT_EQ(Msiexec(InstallPackage()).exitCode, 0u);
    ExpectActivated(kProgramFolder, "VUZO04");
    ASSERT_EQ(RunBatch(InstallCommand("DIRI02"), PACKAGE_MSI_FOLDER).exitCode, 0u);
    ExpectActivated(kProgramFolder, "DIRI02");

    const std::string activated = IniBytes();
    const auto [refused, log] = MsiexecLogged(InstallPackage("EDITION=BOGUS"));
    EXPECT_EQ(refused.exitCode, 1603u) << refused.out << refused.err;
    EXPECT_NE(log.find("Property(S): RefusedBecause = EDITION must be DIRI02 or VUZO04."), std::string::npos) << log;
    EXPECT_TRUE(IsInstalled(PRODUCT_CODE));
    EXPECT_EQ(IniBytes(), activated);

    const struct {
        std::string command;
        const char* reason;
    } repairs[] = {
        // What `msiexec /fa {code}` runs on Windows; Wine's msiexec has no /f for a
        // product code ("not implemented": exit 1).
        {std::string("/i ") + PRODUCT_CODE + " REINSTALL=ALL REINSTALLMODE=a", "repair by product code"},
        {InstallPackage("REINSTALL=ALL REINSTALLMODE=vomus"), "reinstallation"},
        {InstallPackage(), "the install command without EDITION"},
    };
    for (const auto& row : repairs) {
        SCOPED_TRACE(row.reason);
        ExpectDriftMendedBy([&row] { return Msiexec(row.command); }, "DIRI02");
    }
}

// A re-activation that fails (one of MX's files held open, as MX holds it while
// it runs) fails the installation, but the product stays installed with the
// edition saved before, and nothing takes MX back to its own files: its
// settings point at the installed files, which stay. Under Wine too a rollback
// action in the script would run while the program is there: the test sees
// that none is scheduled on the installed product.
TEST_F(PackageTest, FailedReactivationKeepsTheProductAndLeavesMxAsTheRunLeftIt) {
    ASSERT_EQ(RunBatch(InstallCommand("DIRI02"), PACKAGE_MSI_FOLDER).exitCode, 0u);
    const std::string defmods = mx.mossSysFolder + "\\defmods.txt";
    const UniqueFile held = HoldWithoutSharing(defmods);
    ASSERT_TRUE(held) << ::GetLastError();

    const ProgramRun toVuzo04 = RunBatch(InstallCommand("VUZO04"), PACKAGE_MSI_FOLDER);

    EXPECT_EQ(toVuzo04.exitCode, FailedInstallationCode()) << toVuzo04.out << toVuzo04.err;
    EXPECT_TRUE(IsInstalled(PRODUCT_CODE));
    for (const char* file : {"ActivateCustomisation.exe", "ActivateCustomisation.com", "CVN_Styles\\VUZO04\\MXRoad.pss"}) {
        EXPECT_TRUE(Exists(std::string(kProgramFolder) + "\\" + file)) << file;
    }
    EXPECT_EQ(SavedEdition(), "DIRI02");
    const std::string log = ReadFileBytes(std::string(kProgramFolder) + "\\Actions_Log.txt").value_or("");
    EXPECT_NE(log.find("Activating Corvane MX customisation version: VUZO04"), std::string::npos) << log;
    EXPECT_NE(log.find("Action error"), std::string::npos) << log;
    EXPECT_EQ(log.find(kRestoreHeader), std::string::npos) << log;
    EXPECT_EQ(Ini("METRIC LOCATIONS", "PrivateStyles"), std::string(kProgramFolder) + "\\CVN_styles\\VUZO04");
    EXPECT_EQ(MxStyles(), PackageFile("CVN_Styles\\VUZO04\\MXRoad.pss"));
}

// Without mosswin.ini in the Windows folder MX is not installed: the launch
// condition refuses the installation before anything is installed, so the
// program never runs and writes no Actions_Log.txt. Windows logs the launch
// condition's message; Wine logs it nowhere under /qn, but the reason is also
// a property, and both log the final properties.
TEST_F(PackageTest, WithoutMxTheInstallationIsRefusedAndTheLogSaysWhy) {
    RemoveTree(windowsFiles.PathOf("mosswin.ini"));
    char windowsFolder[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windowsFolder, MAX_PATH);

    const auto [install, log] = MsiexecLogged(InstallPackage("EDITION=DIRI02"));

    EXPECT_EQ(install.exitCode, 1603u) << install.out << install.err;
    EXPECT_NE(log.find(std::string("Property(S): RefusedBecause = MX is not installed: there is no mosswin.ini in ") +
                       windowsFolder + "\\. Install MX first."),
              std::string::npos)
        << log;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    EXPECT_FALSE(Exists(kProgramFolder));
    EXPECT_EQ(MxStyles(), MxInstallation::MxContent("MXRoad.pss"));
}

// MX running holds its style file open without sharing: the uninstallation's
// restore cannot put it back, changes nothing and fails the uninstallation
// (1603 on Windows, 1627 under Wine), so that the program stays to try again.
// With the file released the uninstall command removes it and restores MX.
TEST_F(PackageTest, UninstallWhileMxHoldsAFileFailsUntilItIsReleased) {
    ASSERT_EQ(RunBatch(InstallCommand("DIRI02"), PACKAGE_MSI_FOLDER).exitCode, 0u);
    const std::string activatedIni = IniBytes();
    const std::string styles = mx.publicStylesFolder + "\\MXRoad.pss";
    {
        const UniqueFile held = HoldWithoutSharing(styles);
        ASSERT_TRUE(held) << ::GetLastError();

        const ProgramRun refused = RunBatch(Recipe("msi-uninstall.cmd"), PACKAGE_MSI_FOLDER);

        EXPECT_EQ(refused.exitCode, FailedInstallationCode()) << refused.out << refused.err;
    }
    for (const char* file : {"ActivateCustomisation.exe", "ActivateCustomisation.com", "CVN_Styles\\DIRI02\\MXRoad.pss"}) {
        EXPECT_TRUE(Exists(std::string(kProgramFolder) + "\\" + file)) << file;
    }
    EXPECT_EQ(IniBytes(), activatedIni);
    EXPECT_EQ(MxStyles(), PackageFile("CVN_Styles\\DIRI02\\MXRoad.pss"));
    const std::string log = ReadFileBytes(std::string(kProgramFolder) + "\\Actions_Log.txt").value_or("");
    EXPECT_NE(log.find("Action error - nothing was restored: "), std::string::npos) << log;
    // Windows rolls the failed removal back: the product stays registered, and
    // the same command is run again. Wine 8 schedules the undo of every
    // standard action whether it installs or removes, so its rollback of a
    // removal unpublishes the product, leaving its files in place: the test
    // installs it again over them to run the uninstall command again.
    EXPECT_EQ(IsInstalled(PRODUCT_CODE), !UnderWine());
    if (UnderWine()) {
        ASSERT_EQ(RunBatch(InstallCommand("DIRI02"), PACKAGE_MSI_FOLDER).exitCode, 0u);
    }

    const ProgramRun uninstall = RunBatch(Recipe("msi-uninstall.cmd"), PACKAGE_MSI_FOLDER);

    ASSERT_EQ(uninstall.exitCode, 0u) << uninstall.out << uninstall.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ExpectNoProgramFiles(kProgramFolder);
    ExpectMxRestored();
}

// MX removed before the customisation: nothing to put back, and the
// uninstallation goes through.
TEST_F(PackageTest, UninstallAfterMxIsGoneRemovesTheProgram) {
    ASSERT_EQ(RunBatch(InstallCommand("DIRI02"), PACKAGE_MSI_FOLDER).exitCode, 0u);
    RemoveTree(windowsFiles.PathOf("mosswin.ini"));

    const ProgramRun uninstall = RunBatch(Recipe("msi-uninstall.cmd"), PACKAGE_MSI_FOLDER);

    ASSERT_EQ(uninstall.exitCode, 0u) << uninstall.out << uninstall.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ExpectNoProgramFiles(kProgramFolder);
}

// mosswin.ini there but held by MX: the launch condition lets the
// installation go on, the program refuses before it changes anything (its
// exit 2 fails the installation) and says why in Actions_Log.txt, which
// outlives the rollback.
TEST_F(PackageTest, MosswinIniInUseFailsTheInstallationAndActionsLogSaysWhy) {
    const std::string before = IniBytes();
    {
        const UniqueFile held = HoldWithoutSharing(windowsFiles.PathOf("mosswin.ini"));
        ASSERT_TRUE(held);

        const ProgramRun install = RunBatch(InstallCommand("DIRI02"), PACKAGE_MSI_FOLDER);

        EXPECT_EQ(install.exitCode, FailedInstallationCode()) << install.out << install.err;
    }
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ExpectNoProgramFiles(kProgramFolder);
    EXPECT_EQ(IniBytes(), before);
    const std::string log = ReadFileBytes(std::string(kProgramFolder) + "\\Actions_Log.txt").value_or("");
    EXPECT_NE(log.find("mosswin.ini is in use by another program"), std::string::npos) << log;
}

// During a major upgrade Windows removes the older version with
// UPGRADINGPRODUCTCODE set to the newer one's product code, and the uninstall
// action's condition skips the restore: MX stays activated between the
// versions, and the newer one activates again over it. Wine's
// RemoveExistingProducts does not set that property (the upgrade test in
// package_install_test.cpp sees its restore run), so the removal is made here
// as Windows makes it; that Windows sets the property is Windows' documented
// behaviour, which Wine cannot show.
TEST_F(PackageTest, OlderVersionRemovedForAnUpgradeLeavesMxActivated) {
    ASSERT_EQ(Msiexec(InstallPackage("EDITION=DIRI02")).exitCode, 0u);
    ExpectActivated(kProgramFolder, "DIRI02");
    const std::string activated = IniBytes();

    const ProgramRun removal = Msiexec(std::string("/x ") + PRODUCT_CODE + " UPGRADINGPRODUCTCODE=" + NEXT_PRODUCT_CODE);

    ASSERT_EQ(removal.exitCode, 0u) << removal.out << removal.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ExpectNoProgramFiles(kProgramFolder);
    EXPECT_EQ(IniBytes(), activated);
    EXPECT_EQ(MxStyles(), PackageFile("CVN_Styles\\DIRI02\\MXRoad.pss"));
    const std::string log = ReadFileBytes(std::string(kProgramFolder) + "\\Actions_Log.txt").value_or("");
    EXPECT_EQ(log.find(kRestoreHeader), std::string::npos) << log;
}

}  // namespace
