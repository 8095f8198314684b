// The release as deployment tools and administrators first install it: the
// Windows Installer package installed and removed silently with msiexec, and
// the administrators' recipes (packaging/recipes, shown in the README and the
// help) run as batch files. Installations of the installed product, repairs
// and removals are in package_maintenance_test.cpp.

#include "package_fixture.h"

#include "activation/run_lock.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr const char* kHandCopyFolder = "C:\\Corvane MX Customisation";
constexpr const char* kShareFolder = "\\\\fileserver\\deploy\\Corvane MX Customisation";
constexpr const char* kDialogTitle = "Activate Customisation";

bool MachineKeyExists(const char* key) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

TEST_F(PackageTest, MsiInstallActivatesAndUninstallRestoresMx) {
    const ProgramRun install = RunBatch(Recipe("msi-install.cmd"), PACKAGE_MSI_FOLDER);

    ASSERT_EQ(install.exitCode, 0u) << install.out << install.err;
    EXPECT_TRUE(IsInstalled(PRODUCT_CODE));
    for (const char* file : {"ActivateCustomisation.exe", "ActivateCustomisation.com",
                             "CV_MX_Customisation_Help\\CV_MX_custom.chm", "MX_sys\\VUZO04\\defmods.txt",
                             "MXChange\\CVN_Tables\\CVN_DIRI02 Survey.tbl", "MXChange\\Bitmaps\\Cvs_mx_16.bmp"}) {
        EXPECT_EQ(ReadFileBytes(std::string(kProgramFolder) + "\\" + file), PackageFile(file)) << file;
    }
    EXPECT_TRUE(Exists(std::string(kProgramFolder) + "\\CVN_macros\\VUZO04"));  // empty in the demo payload
    ExpectActivated(kProgramFolder, "DIRI02");

    const ProgramRun uninstall = RunBatch(Recipe("msi-uninstall.cmd"), PACKAGE_MSI_FOLDER);

    ASSERT_EQ(uninstall.exitCode, 0u) << uninstall.out << uninstall.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ExpectMxRestored();
    ExpectNoProgramFiles(kProgramFolder);
    // The restore's log stays: the only record of what the uninstallation did to MX.
    const std::string log = ReadFileBytes(std::string(kProgramFolder) + "\\Actions_Log.txt").value_or("");
    EXPECT_NE(log.find(kRestoreHeader), std::string::npos) << log;
    EXPECT_FALSE(MachineKeyExists("Software\\Corvane\\MX Customisation")) << "the saved INSTALLDIR stays";
}

// Group Policy software installation passes no properties: VUZO04.
TEST_F(PackageTest, EditionDefaultsToVuzo04AndIsReadInAnyCase) {
    const struct {
        const char* property;
        const char* activated;
    } cases[] = {{"", "VUZO04"}, {"EDITION=diri02", "DIRI02"}, {"EDITION=Vuzo04", "VUZO04"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.property);
        const ProgramRun install = Msiexec(InstallPackage(row.property));
        ASSERT_EQ(install.exitCode, 0u) << install.out << install.err;
        ExpectActivated(kProgramFolder, row.activated);
        ASSERT_EQ(Msiexec(std::string("/x ") + PRODUCT_CODE).exitCode, 0u);
        ExpectMxRestored();
    }
}

// The launch condition refuses these before the execute sequence starts: 1603
// under Wine as on Windows. An empty EDITION is a mistake (a script's empty
// variable), not a request for the default. Windows logs the launch
// condition's message; Wine logs it nowhere under /qn, but the reason is also
// a property, and both log the final properties.
TEST_F(PackageTest, BadEditionIsRefusedBeforeAnythingIsInstalled) {
    const std::string before = IniBytes();
    for (const char* property : {"EDITION=BOGUS", "EDITION=DIRI0", "EDITION=\"DIRI02 /restore\"", "EDITION="}) {
        SCOPED_TRACE(property);
        const auto [install, log] = MsiexecLogged(InstallPackage(property));
        EXPECT_EQ(install.exitCode, 1603u) << install.out << install.err;
        EXPECT_NE(log.find("Property(S): RefusedBecause = EDITION must be DIRI02 or VUZO04."), std::string::npos)
            << log;
        EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
        EXPECT_FALSE(Exists(kProgramFolder));
        EXPECT_EQ(IniBytes(), before);
        EXPECT_EQ(MxStyles(), MxInstallation::MxContent("MXRoad.pss"));
    }
}

// The activation exits 1 (a style file cannot be copied), the installation
// fails and the files roll back. Windows then runs the rollback action, which
// restores MX while the program is still there; Wine 8 runs the rollback script
// in forward order, removing the program first, so its restore cannot run and
// mosswin.ini keeps the failed run's settings: not checked here.
TEST_F(PackageTest, PayloadMissingAFileFailsTheInstallationAndLeavesNoProgramFiles) {
    const ProgramRun install =
        Msiexec(std::string("/i \"") + TEST_PACKAGES_FOLDER + "\\missing-file.msi\" EDITION=DIRI02");

    EXPECT_EQ(install.exitCode, FailedInstallationCode()) << install.out << install.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ExpectNoProgramFiles(kProgramFolder);
    // Not an installed file, so it outlives the rollback: where an
    // administrator reads why the installation failed.
    const std::string log = ReadFileBytes(std::string(kProgramFolder) + "\\Actions_Log.txt").value_or("");
    EXPECT_NE(log.find("Action error"), std::string::npos) << log;
    EXPECT_NE(log.find("defmods.txt"), std::string::npos) << log;
}

// A user's activation holding the lock: the program changes nothing and
// exits 1618, which the installer reports as a failed installation (1603 on
// Windows, 1627 under Wine), not as its own 1618.
TEST_F(PackageTest, ActivationThatFindsAnotherRunFailsTheInstallationAndChangesNothing) {
    const std::string before = IniBytes();
    const auto lock = RunLock::TryTake();
    ASSERT_TRUE(lock.has_value());

    const ProgramRun install = Msiexec(InstallPackage("EDITION=DIRI02"));

    EXPECT_EQ(install.exitCode, FailedInstallationCode()) << install.out << install.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ExpectNoProgramFiles(kProgramFolder);
    EXPECT_EQ(IniBytes(), before);
    EXPECT_EQ(MxStyles(), MxInstallation::MxContent("MXRoad.pss"));
}

// The next version replaces this one, stays in the folder this one was
// installed to (saved in the registry) and activates the edition it is given,
// or without EDITION the one this version activated (saved too). On Windows
// the old version's uninstallation skips its restore (UPGRADINGPRODUCTCODE is
// set: package_maintenance_test.cpp removes it so); Wine removes the old
// product in a separate msiexec without that property, so the restore runs
// first there. Either way the workstation ends activated.
TEST_F(PackageTest, MajorUpgradeReplacesTheOlderVersionInItsFolderAndActivatesAgain) {
    const struct {
        const char* property;
        const char* activated;
        const char* reason;
    } cases[] = {{"EDITION=VUZO04", "VUZO04", "the edition given"},
                 {"", "DIRI02", "no EDITION: the edition the older version activated"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        const std::string folder = mx.root + "\\Custom Place";
        ASSERT_EQ(Msiexec(InstallPackage("EDITION=DIRI02 " + Quoted("INSTALLDIR=" + folder))).exitCode, 0u);
        ExpectActivated(folder, "DIRI02");

        const ProgramRun upgrade =
            Msiexec("/i " + Quoted(std::string(TEST_PACKAGES_FOLDER) + "\\upgrade.msi") + " " + row.property);

        ASSERT_EQ(upgrade.exitCode, 0u) << upgrade.out << upgrade.err;
        EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
        EXPECT_TRUE(IsInstalled(NEXT_PRODUCT_CODE));
        EXPECT_FALSE(Exists(kProgramFolder));
        ExpectActivated(folder, row.activated);
        ASSERT_EQ(Msiexec(std::string("/x ") + NEXT_PRODUCT_CODE).exitCode, 0u);
    }
}

// Configuration Manager's script deployment type: install.cmd beside the folder
// from the zip, uninstall.cmd, detection by /verify. While MX holds its style
// file, uninstall.cmd fails and changes nothing (Configuration Manager tries
// again later); then it restores MX and removes the folder.
TEST_F(PackageTest, ScriptDeploymentWithTheConsoleTwinInstallsAndUninstalls) {
    TempFolder content;
    CopyTree(PACKAGE_FOLDER, content / "Corvane MX Customisation");

    const ProgramRun install = RunBatch(Recipe("script-install.cmd"), content.Path(), "install.cmd", content.Path());

    ASSERT_EQ(install.exitCode, 0u) << install.out << install.err;
    ExpectActivated(kProgramFolder, "DIRI02");

    const std::string activatedIni = IniBytes();
    const std::string styles = mx.publicStylesFolder + "\\MXRoad.pss";
    {
        const UniqueFile held = HoldWithoutSharing(styles);
        ASSERT_TRUE(held) << ::GetLastError();
        const ProgramRun refused = RunBatch(Recipe("script-uninstall.cmd"), content.Path(), "uninstall.cmd");
        EXPECT_EQ(refused.exitCode, 1603u) << refused.out << refused.err;
    }
    const std::string why = ReadFileBytes("C:\\Windows\\Temp\\ActivateCustomisation-restore.log").value_or("");
    EXPECT_NE(why.find("Action error - nothing was restored: "), std::string::npos) << why;
    EXPECT_TRUE(Exists(std::string(kProgramFolder) + "\\ActivateCustomisation.com"));
    EXPECT_EQ(IniBytes(), activatedIni);
    EXPECT_EQ(MxStyles(), PackageFile("CVN_Styles\\DIRI02\\MXRoad.pss"));

    const ProgramRun uninstall = RunBatch(Recipe("script-uninstall.cmd"), content.Path(), "uninstall.cmd");

    ASSERT_EQ(uninstall.exitCode, 0u) << uninstall.out << uninstall.err;
    ExpectMxRestored();
    EXPECT_FALSE(Exists(kProgramFolder));
    const std::string restore = ReadFileBytes("C:\\Windows\\Temp\\ActivateCustomisation-restore.log").value_or("");
    EXPECT_NE(restore.find("CV MX customisation restore complete."), std::string::npos) << restore;
    // Nothing left to uninstall is no failure.
    EXPECT_EQ(RunBatch(Recipe("script-uninstall.cmd"), content.Path(), "uninstall.cmd").exitCode, 0u);
}

// Group Policy's computer startup script, with a local folder standing in for
// the share: it copies and activates once; at the next start the workstation
// is compliant and nothing runs.
TEST_F(PackageTest, StartupScriptActivatesOnceThenFindsTheWorkstationCompliant) {
    const std::string script = Recipe("gpo-startup.cmd", {{kShareFolder, PACKAGE_FOLDER}});

    const ProgramRun first = RunBatch(script, PACKAGE_MSI_FOLDER);

    ASSERT_EQ(first.exitCode, 0u) << first.out << first.err;
    ExpectActivated(kProgramFolder, "DIRI02");
    const std::string output = ReadFileBytes("C:\\Windows\\Temp\\ActivateCustomisation-startup.log").value_or("");
    EXPECT_NE(output.find("No errors encountered."), std::string::npos) << output;

    ExpectRunAgainActivatesNothing(script);
}

// The text of the first child window of `window` that starts with `prefix`.
std::string ChildTextStartingWith(HWND window, const std::string& prefix) {
    struct Search {
        std::string prefix;
        std::string found;
    } search{prefix, {}};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            char text[256] = {};
            DWORD_PTR length = 0;
            ::SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                  2000, &length);
            if (std::string(text).rfind(s.prefix, 0) != 0) return TRUE;
            s.found = text;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The few machines activated by hand: the folder copied from the share (a
// local folder stands in for it), then the program started from the copy.
// Run as a batch file, cmd waits for the dialog; the test closes it.
TEST_F(PackageTest, FolderCopiedByHandOpensTheDialogOnTheInstallation) {
    TempFolder scripts;
    const std::string path = scripts / "by-hand.cmd";
    WriteFileBytes(path, Recipe("copy-by-hand.cmd", {{kShareFolder, PACKAGE_FOLDER}}));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::string commandLine = "cmd /c " + Quoted(path);
    ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                 PACKAGE_MSI_FOLDER, &startup, &started));
    const StartedProcess batch(started);

    HWND dialog = nullptr;
    for (int i = 0; i < 200 && !dialog; ++i) {
        dialog = ::FindWindowA(nullptr, kDialogTitle);
        if (!dialog) ::Sleep(100);
    }
    ASSERT_NE(dialog, nullptr) << "the dialog did not open";
    // The title comes first; the dialog fills in its texts a moment later.
    std::string mxVersion;
    for (int i = 0; i < 100 && mxVersion != "MX version: 10.01 test"; ++i) {
        if (i > 0) ::Sleep(100);
        mxVersion = ChildTextStartingWith(dialog, "MX version: ");
    }
    EXPECT_EQ(mxVersion, "MX version: 10.01 test");
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(batch.process.Get(), 20000), WAIT_OBJECT_0) << "the dialog did not close";

    for (const char* file : {"ActivateCustomisation.exe", "CVN_Styles\\DIRI02\\MXRoad.pss",
                             "MXChange\\Menu\\mxacchange16.mnu"}) {
        EXPECT_EQ(ReadFileBytes(std::string(kHandCopyFolder) + "\\" + file), PackageFile(file)) << file;
    }
    EXPECT_EQ(MxStyles(), MxInstallation::MxContent("MXRoad.pss")) << "opening the dialog changes nothing";
}

}  // namespace
