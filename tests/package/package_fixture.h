#pragma once
// What the package tests share: the release's files, the commands that
// deployment tools and administrators run (msiexec, the recipes, the twin's
// /verify), and a fixture with a small MX installation whose mosswin.ini lies
// in the prefix's Windows folder. On Windows the installer runs the program as
// SYSTEM from its service; under Wine it runs as this test's account.

#include "probe/unique_handle.h"
#include "support/held_file.h"
#include "support/mx_installation.h"
#include "support/program_runner.h"
#include "support/windows_folder_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

inline constexpr const char* kProgramFolder = "C:\\Program Files\\Corvane\\MX Customisation";
inline constexpr const char* kRestoreHeader = "Restoring MX's own files and settings from their backups";

bool UnderWine();
// What msiexec answers when a custom action fails the installation: Windows
// answers ERROR_INSTALL_FAILURE (1603), Wine 8 ERROR_FUNCTION_FAILED (1627).
DWORD FailedInstallationCode();

bool Exists(const std::string& path);
bool IsInstalled(const char* productCode);
std::string Quoted(const std::string& text);
// A file of the staged folder the package was made from.
std::string PackageFile(const std::string& relative);

// A recipe as the administrator pastes it, with CR LF line ends, and each
// (from, to) replacement made: a share of this machine for the agency's.
std::string Recipe(const std::string& name, const std::vector<std::pair<std::string, std::string>>& replacements = {});
// The install command of the recipes (msi-install.cmd) with `edition` in it.
std::string InstallCommand(const std::string& edition);

// Runs `batch` as a batch file named `name` in `folder` (a fresh one when
// empty), from `currentFolder`; answers its exit code, the full 32 bits.
ProgramRun RunBatch(const std::string& batch, const std::string& currentFolder, const std::string& name = "recipe.cmd",
                    const std::string& folder = {});
// msiexec ARGUMENTS /qn, from the folder that holds the package.
ProgramRun Msiexec(const std::string& arguments);
// `/i "package"` followed by `properties`.
std::string InstallPackage(const std::string& properties = {});
// msiexec ARGUMENTS /qn with a verbose log, and that log. Wine's log is partly
// binary; its property lines are plain text.
struct LoggedRun {
    ProgramRun run;
    std::string log;
};
LoggedRun MsiexecLogged(const std::string& arguments);

// The command that the detection script runs (detect-DIRI02.ps1: PowerShell,
// which Wine does not have).
ProgramRun Verify(const std::string& folder, const std::string& edition);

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
    static void Clean();
};

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::string Ini(const std::string& section, const std::string& key) const;
    std::string IniBytes() const;
    std::string MxStyles() const;

    // The workstation as activating `edition` from `folder` leaves it: the
    // run logged beside the program without errors, MX's styles replaced,
    // mosswin.ini pointing into the folder, and /verify agreeing.
    void ExpectActivated(const std::string& folder, const std::string& edition) const;
    // MX's own files and settings, as before the activation.
    void ExpectMxRestored() const;
    // Run again on the workstation it left compliant, the startup `script`
    // succeeds and activates nothing: no new Actions_Log.txt.
    static void ExpectRunAgainActivatesNothing(const std::string& script);
    // Neither program nor any payload folder in `folder`.
    static void ExpectNoProgramFiles(const std::string& folder);

    MxInstallation mx;
    ScopedWindowsFolderFiles windowsFiles{{"mosswin.ini", "mosswin.ini_cvcust"}};
    CleanWorkstation clean;  // last: it uninstalls while mosswin.ini and MX are still the test's
};
