// The release as deployment tools and administrators use it: the Windows
// Installer package installed and removed silently with msiexec, and the
// administrators' recipes (packaging/recipes, shown in the README and the help)
// run as batch files, on a small MX installation whose mosswin.ini lies in the
// prefix's Windows folder. On Windows the installer runs the program as
// SYSTEM from its service; under Wine it runs as this test's account.

#include "activation/run_lock.h"
#include "support/mx_installation.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"
#include "support/windows_folder_files.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <msi.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kProgramFolder = "C:\\Program Files\\Corvane\\MX Customisation";
constexpr const char* kHandCopyFolder = "C:\\Corvane MX Customisation";
constexpr const char* kShareFolder = "\\\\fileserver\\deploy\\Corvane MX Customisation";
constexpr const char* kDialogTitle = "Activate Customisation";
constexpr const char* kRestoreHeader = "Restoring MX's own files and settings from their backups";

bool UnderWine() {
    return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// What msiexec answers when a custom action fails the installation: Windows
// answers ERROR_INSTALL_FAILURE (1603), Wine 8 ERROR_FUNCTION_FAILED (1627).
DWORD FailedInstallationCode() { return UnderWine() ? 1627 : 1603; }

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsInstalled(const char* productCode) { return ::MsiQueryProductStateA(productCode) == INSTALLSTATE_DEFAULT; }

bool MachineKeyExists(const char* key) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string PackageFile(const std::string& relative) {
    return ReadFileBytes(std::string(PACKAGE_FOLDER) + "\\" + relative).value_or("<missing from the package>");
}

// A recipe as the administrator pastes it, with CR LF line ends, and each
// (from, to) replacement made: a share of this machine for the agency's.
std::string Recipe(const std::string& name, const std::vector<std::pair<std::string, std::string>>& replacements = {}) {
    std::string text = ReadFileBytes(std::string(RECIPES_FOLDER) + "\\" + name).value();
    for (const auto& [from, to] : replacements) {
        const auto at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error(name + " does not mention " + from);
        text.replace(at, from.size(), to);
    }
    std::string batch;
    for (const char c : text) batch += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return batch;
}

// Runs `batch` as a batch file named `name` in `folder` (a fresh one when
// empty), from `currentFolder`; answers its exit code, the full 32 bits.
ProgramRun RunBatch(const std::string& batch, const std::string& currentFolder, const std::string& name = "recipe.cmd",
                    const std::string& folder = {}) {
    TempFolder scripts;
    const std::string path = (folder.empty() ? scripts.Path() : folder) + "\\" + name;
    WriteFileBytes(path, batch);
    return RunProgram("cmd /c " + Quoted(path), currentFolder);
}

ProgramRun Msiexec(const std::string& arguments) {
    return RunProgram("msiexec " + arguments + " /qn", PACKAGE_MSI_FOLDER);
}

// The command that the detection script runs (detect-DIRI02.ps1: PowerShell,
// which Wine does not have).
ProgramRun Verify(const std::string& folder, const std::string& edition) {
    return RunProgram(Quoted(folder + "\\ActivateCustomisation.com") + " /verify " + edition);
}

void CopyTree(const std::string& from, const std::string& to) {
    MakeFolders(to);
    WIN32_FIND_DATAA entry{};
    UniqueFind search(::FindFirstFileA((from + "\\*").c_str(), &entry));
    if (!search) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CopyTree(from + "\\" + name, to + "\\" + name);
        } else {
            ::CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
        }
    } while (::FindNextFileA(search.Get(), &entry));
}

// The prefix as the suite keeps it: neither product installed, no program
// folder, no registry key, no recipe logs. Made so before the test (a run that
// crashed may have left them) and again after it.
class CleanWorkstation {
public:
    CleanWorkstation() { Clean(); }
    ~CleanWorkstation() { Clean(); }
    CleanWorkstation(const CleanWorkstation&) = delete;
    CleanWorkstation& operator=(const CleanWorkstation&) = delete;

private:
    static void Clean() {
        for (const char* code : {PRODUCT_CODE, NEXT_PRODUCT_CODE}) {
            if (IsInstalled(code)) Msiexec(std::string("/x ") + code);
        }
        RemoveTree("C:\\Program Files\\Corvane");
        RemoveTree(kHandCopyFolder);
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Corvane");
        for (const char* log : {"install", "uninstall", "restore", "startup"}) {
            RemoveTree(std::string("C:\\Windows\\Temp\\ActivateCustomisation-") + log + ".log");
        }
    }
};

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(windowsFiles.PathOf("mosswin.ini"), mx.StandardIni());
        RemoveTree(windowsFiles.PathOf("mosswin.ini_cvcust"));
    }

    std::string Ini(const std::string& section, const std::string& key) const {
        char value[1000] = {};
        const DWORD count = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", value, sizeof value,
                                                       windowsFiles.PathOf("mosswin.ini").c_str());
        return std::string(value, count);
    }
    std::string IniBytes() const { return ReadFileBytes(windowsFiles.PathOf("mosswin.ini")).value_or(""); }
    std::string MxStyles() const { return ReadFileBytes(mx.publicStylesFolder + "\\MXRoad.pss").value_or(""); }

    // The workstation as activating `edition` from `folder` leaves it: the
    // run logged beside the program without errors, MX's styles replaced,
    // mosswin.ini pointing into the folder, and /verify agreeing.
    void ExpectActivated(const std::string& folder, const std::string& edition) const {
        const std::string log = ReadFileBytes(folder + "\\Actions_Log.txt").value_or("");
        EXPECT_NE(log.find("Activating Corvane MX customisation version: " + edition), std::string::npos) << log;
        EXPECT_EQ(log.find("Action error"), std::string::npos) << log;
        EXPECT_EQ(MxStyles(), PackageFile("CVN_Styles\\" + edition + "\\MXRoad.pss"));
        EXPECT_EQ(Ini("METRIC LOCATIONS", "PrivateStyles"), folder + "\\CVN_styles\\" + edition);
        EXPECT_EQ(Ini(MxInstallation::kChangeSection, "MODELTABLE"),
                  folder + "\\MXChange\\CVN_Tables\\CVN_" + edition + ".mbl");
        const ProgramRun verify = Verify(folder, edition);
        EXPECT_EQ(verify.exitCode, 0u) << verify.out << verify.err;
        EXPECT_NE(verify.out.find("Compliant: " + edition + "\n"), std::string::npos) << verify.out;
    }

    // MX's own files and settings, as before the activation.
    void ExpectMxRestored() const {
        EXPECT_EQ(MxStyles(), MxInstallation::MxContent("MXRoad.pss"));
        EXPECT_EQ(Ini("METRIC LOCATIONS", "PrivateStyles"), mx.root + "\\Private\\styles\\");
        EXPECT_EQ(Ini(MxInstallation::kChangeSection, "MODELTABLE"), "old.mbl");
    }

    // Neither program nor any payload folder in `folder`.
    static void ExpectNoProgramFiles(const std::string& folder) {
        for (const char* entry : {"ActivateCustomisation.exe", "ActivateCustomisation.com", "CVN_Styles", "MX_sys",
                                  "MXChange", "CV_MX_Customisation_Help"}) {
            EXPECT_FALSE(Exists(folder + "\\" + entry)) << entry;
        }
    }

    MxInstallation mx;
    ScopedWindowsFolderFiles windowsFiles{{"mosswin.ini", "mosswin.ini_cvcust"}};
    CleanWorkstation clean;  // last: it uninstalls while mosswin.ini and MX are still the test's
};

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
        const ProgramRun install = Msiexec(std::string("/i \"") + PACKAGE_MSI_NAME + "\" " + row.property);
        ASSERT_EQ(install.exitCode, 0u) << install.out << install.err;
        ExpectActivated(kProgramFolder, row.activated);
        ASSERT_EQ(Msiexec(std::string("/x ") + PRODUCT_CODE).exitCode, 0u);
        ExpectMxRestored();
    }
}

// The launch condition refuses these before the execute sequence starts: 1603
// under Wine as on Windows.
TEST_F(PackageTest, BadEditionIsRefusedBeforeAnythingIsInstalled) {
    const std::string before = IniBytes();
    for (const char* property : {"EDITION=BOGUS", "EDITION=DIRI0", "EDITION=\"DIRI02 /restore\"", "EDITION="}) {
        SCOPED_TRACE(property);
        const ProgramRun install = Msiexec(std::string("/i \"") + PACKAGE_MSI_NAME + "\" " + property);
        EXPECT_EQ(install.exitCode, 1603u) << install.out << install.err;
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

    const ProgramRun install = Msiexec(std::string("/i \"") + PACKAGE_MSI_NAME + "\" EDITION=DIRI02");

    EXPECT_EQ(install.exitCode, FailedInstallationCode()) << install.out << install.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    ExpectNoProgramFiles(kProgramFolder);
    EXPECT_EQ(IniBytes(), before);
    EXPECT_EQ(MxStyles(), MxInstallation::MxContent("MXRoad.pss"));
}

// The next version replaces this one, stays in the folder this one was
// installed to (saved in the registry) and activates the edition it is given.
// On Windows the old version's uninstallation skips its restore
// (UPGRADINGPRODUCTCODE is set); Wine removes the old product in a separate
// msiexec without that property, so the restore runs first there. Either way
// the workstation ends activated.
TEST_F(PackageTest, MajorUpgradeReplacesTheOlderVersionInItsFolderAndActivatesAgain) {
    const std::string folder = mx.root + "\\Custom Place";
    ASSERT_EQ(Msiexec(std::string("/i \"") + PACKAGE_MSI_NAME + "\" EDITION=DIRI02 \"INSTALLDIR=" + folder + "\"")
                  .exitCode,
              0u);
    ExpectActivated(folder, "DIRI02");

    const ProgramRun upgrade = Msiexec(std::string("/i \"") + TEST_PACKAGES_FOLDER + "\\upgrade.msi\" EDITION=VUZO04");

    ASSERT_EQ(upgrade.exitCode, 0u) << upgrade.out << upgrade.err;
    EXPECT_FALSE(IsInstalled(PRODUCT_CODE));
    EXPECT_TRUE(IsInstalled(NEXT_PRODUCT_CODE));
    EXPECT_FALSE(Exists(kProgramFolder));
    ExpectActivated(folder, "VUZO04");
}

// Configuration Manager's script deployment type: install.cmd beside the folder
// from the zip, uninstall.cmd, detection by /verify.
TEST_F(PackageTest, ScriptDeploymentWithTheConsoleTwinInstallsAndUninstalls) {
    TempFolder content;
    CopyTree(PACKAGE_FOLDER, content / "Corvane MX Customisation");

    const ProgramRun install = RunBatch(Recipe("script-install.cmd"), content.Path(), "install.cmd", content.Path());

    ASSERT_EQ(install.exitCode, 0u) << install.out << install.err;
    ExpectActivated(kProgramFolder, "DIRI02");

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

    RemoveTree(std::string(kProgramFolder) + "\\Actions_Log.txt");
    const ProgramRun second = RunBatch(script, PACKAGE_MSI_FOLDER);

    EXPECT_EQ(second.exitCode, 0u) << second.out << second.err;
    EXPECT_FALSE(Exists(std::string(kProgramFolder) + "\\Actions_Log.txt")) << "activated again";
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
    EXPECT_EQ(ChildTextStartingWith(dialog, "MX version: "), "MX version: 10.01 test");
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(batch.process.Get(), 20000), WAIT_OBJECT_0) << "the dialog did not close";

    for (const char* file : {"ActivateCustomisation.exe", "CVN_Styles\\DIRI02\\MXRoad.pss",
                             "MXChange\\Menu\\mxacchange16.mnu"}) {
        EXPECT_EQ(ReadFileBytes(std::string(kHandCopyFolder) + "\\" + file), PackageFile(file)) << file;
    }
    EXPECT_EQ(MxStyles(), MxInstallation::MxContent("MXRoad.pss")) << "opening the dialog changes nothing";
}

}  // namespace
