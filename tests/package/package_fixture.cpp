/*
 * Helpers for the package tests: they detect Wine, run msiexec quietly from the package's MSI
 * folder, turn recipe files into batch scripts and run them, and read back mosswin.ini, MXRoad.pss
 * and the actions log. CleanWorkstation::Clean uninstalls both product codes and then deletes the
 * program folders, the Corvane registry key and the run logs. PackageTest::SetUp gives each test a
 * standard mosswin.ini. The Expect methods then compare what a run left against the package's own
 * files and MX's original content.
 */
#include "package_fixture.h"

#include "support/temp_folder.h"

#include <msi.h>

#include <cctype>
#include <cstddef>
#include <stdexcept>

bool UnderWine() {
    // Only Wine's ntdll exports wine_get_version, so finding it is the test.
    return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// A failed installation answers with a different exit code under Wine than under Windows.
DWORD FailedInstallationCode() { return UnderWine() ? 1627 : 1603; }

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Only INSTALLSTATE_DEFAULT counts as installed; absent, unknown or other states all answer false.
bool IsInstalled(const char* productCode) { return ::MsiQueryProductStateA(productCode) == INSTALLSTATE_DEFAULT; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string PackageFile(const std::string& relative) {
    // A missing file gives a marker text instead of throwing, so a comparison fails with a
    // readable message.
    return ReadFileBytes(std::string(PACKAGE_FOLDER) + "\\" + relative).value_or("<missing from the package>");
}

// Each replacement changes only the first place its text occurs. A recipe that no longer mentions
// it throws, so an edited recipe cannot silently run unchanged.
std::string Recipe(const std::string& name, const std::vector<std::pair<std::string, std::string>>& replacements) {
    std::string text = ReadFileBytes(std::string(RECIPES_FOLDER) + "\\" + name).value();
    for (const auto& [from, to] : replacements) {
        const auto at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error(name + " does not mention " + from);
        text.replace(at, from.size(), to);
    }
    std::string batch;
    // cmd reads batch lines ending in CRLF; for example "a\nb" becomes "a\r\nb".
    for (const char c : text) batch += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return batch;
}

std::string InstallCommand(const std::string& edition) {
    return Recipe("msi-install.cmd", {{"EDITION=DIRI02", "EDITION=" + edition}});
}

ProgramRun RunBatch(const std::string& batch, const std::string& currentFolder, const std::string& name,
                    const std::string& folder) {
    TempFolder scripts;
    // With no folder given, the script goes into a TempFolder owned by this call.
    const std::string path = (folder.empty() ? scripts.Path() : folder) + "\\" + name;
    WriteFileBytes(path, batch);
    return RunProgram("cmd /c " + Quoted(path), currentFolder);
}

ProgramRun Msiexec(const std::string& arguments) {
    // The package folder is the current folder so that InstallPackage's bare file name resolves;
    // /qn shows no user interface.
    return RunProgram("msiexec " + arguments + " /qn", PACKAGE_MSI_FOLDER);
}

std::string InstallPackage(const std::string& properties) {
    // For example, "EDITION=VUZO04" gives: /i "<msi name>" EDITION=VUZO04.
    return "/i " + Quoted(PACKAGE_MSI_NAME) + (properties.empty() ? "" : " " + properties);
}

LoggedRun MsiexecLogged(const std::string& arguments) {
    TempFolder logs;
    // msiexec writes a verbose log into a temporary folder, which is read after it exits; no log
    // gives "<no log>".
    LoggedRun logged{Msiexec(arguments + " /l*v " + Quoted(logs / "msiexec.log")), {}};
    logged.log = ReadFileBytes(logs / "msiexec.log").value_or("<no log>");
    return logged;
}

ProgramRun Verify(const std::string& folder, const std::string& edition) {
    return RunProgram(Quoted(folder + "\\ActivateCustomisation.com") + " /verify " + edition);
}

namespace {

// A product code as the installer's registry keys name it: the first three
// groups reversed, then each byte's two digits swapped.
std::string PackedCode(const std::string& code) {
    std::string digits;
    for (const char c : code) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    }
    // This expects exactly 32 hex digits, since braces and dashes are dropped above. For example,
    // "{01234567-89AB-CDEF-0123-456789ABCDEF}" packs to 76543210 BA98 FEDC 1032547698BADCFE,
    // without the spaces.
    std::string packed(digits.rbegin() + 24, digits.rend());
    packed.append(digits.rbegin() + 20, digits.rbegin() + 24);
    packed.append(digits.rbegin() + 16, digits.rbegin() + 20);
    for (std::size_t i = 16; i + 1 < digits.size(); i += 2) packed += std::string{digits[i + 1], digits[i]};
    return packed;
}

// Wine 8 leaves a product that a failed major upgrade rolled back half
// registered: unknown to msiexec, but still a client of every component, so
// that the next product to use them never removes their files. The suite's
// prefix outlives a run; a failed upgrade test must not fail the next runs.
void ForgetHalfRegisteredProduct(const std::string& code) {
    const std::string packed = PackedCode(code);
    const std::string installer = "Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18";
    HKEY components = nullptr;
    // Under each component's key, a value named by a client product's packed code registers that
    // product; deleting it from every component releases them all.
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, (installer + "\\Components").c_str(), 0, KEY_READ, &components) ==
        ERROR_SUCCESS) {
        char name[MAX_PATH];
        // size is reset on every step because RegEnumKeyExA overwrites it with the name's length.
        // Deleting values leaves the subkeys, so the indexes stay stable.
        for (DWORD i = 0, size = sizeof name; ::RegEnumKeyExA(components, i, name, &size, nullptr, nullptr, nullptr,
                                                              nullptr) == ERROR_SUCCESS;
             ++i, size = sizeof name) {
            ::RegDeleteKeyValueA(components, name, packed.c_str());
        }
        ::RegCloseKey(components);
    }
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, (installer + "\\Products\\" + packed).c_str());
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\Classes\\Installer\\Features\\" + packed).c_str());
}

}  // namespace

void CleanWorkstation::Clean() {
    for (const char* code : {PRODUCT_CODE, NEXT_PRODUCT_CODE}) {
        if (IsInstalled(code)) {
            Msiexec(std::string("/x ") + code);
            // An uninstallation that its restore fails (a test that failed may
            // leave MX so) is made as a major upgrade makes it, without the restore.
            if (IsInstalled(code)) Msiexec(std::string("/x ") + code + " UPGRADINGPRODUCTCODE=" + NEXT_PRODUCT_CODE);
        }
        // A product that msiexec no longer knows may still hold registry entries; deleting keys
        // that are absent changes nothing.
        if (::MsiQueryProductStateA(code) == INSTALLSTATE_UNKNOWN) ForgetHalfRegisteredProduct(code);
    }
    RemoveTree("C:\\Program Files\\Corvane");
    RemoveTree("C:\\Corvane MX Customisation");
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Corvane");
    // Each test then finds only the logs that its own runs wrote.
    for (const char* log : {"install", "uninstall", "restore", "startup", "switch"}) {
        RemoveTree(std::string("C:\\Windows\\Temp\\ActivateCustomisation-") + log + ".log");
    }
}

void PackageTest::SetUp() {
    // Every test starts from MX's standard mosswin.ini, without any mosswin.ini_cvcust beside it.
    WriteFileBytes(windowsFiles.PathOf("mosswin.ini"), mx.StandardIni());
    RemoveTree(windowsFiles.PathOf("mosswin.ini_cvcust"));
}

std::string PackageTest::Ini(const std::string& section, const std::string& key) const {
    char value[1000] = {};
    const DWORD count = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", value, sizeof value,
                                                   windowsFiles.PathOf("mosswin.ini").c_str());
    // The count excludes the terminator. A missing key reads as "<missing>", and values longer
    // than 999 characters are cut short.
    return std::string(value, count);
}

std::string PackageTest::IniBytes() const { return ReadFileBytes(windowsFiles.PathOf("mosswin.ini")).value_or(""); }

std::string PackageTest::MxStyles() const {
    return ReadFileBytes(mx.publicStylesFolder + "\\MXRoad.pss").value_or("");
}

void PackageTest::ExpectActivated(const std::string& folder, const std::string& edition) const {
    // Activation is shown four ways: the log names the edition with no action error, MXRoad.pss
    // matches the edition's copy in the package, both ini settings point into folder, and /verify
    // reports it compliant.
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

void PackageTest::ExpectMxRestored() const {
    EXPECT_EQ(MxStyles(), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(Ini("METRIC LOCATIONS", "PrivateStyles"), mx.root + "\\Private\\styles\\");
    EXPECT_EQ(Ini(MxInstallation::kChangeSection, "MODELTABLE"), "old.mbl");
}

void PackageTest::ExpectRunAgainActivatesNothing(const std::string& script) {
    const std::string log = std::string(kProgramFolder) + "\\Actions_Log.txt";
    // With the log removed first, a log that exists after the run can only have come from a new
    // activation.
    RemoveTree(log);
    const ProgramRun again = RunBatch(script, PACKAGE_MSI_FOLDER);
    EXPECT_EQ(again.exitCode, 0u) << again.out << again.err;
    EXPECT_FALSE(Exists(log)) << "activated again";
}

void PackageTest::ExpectNoProgramFiles(const std::string& folder) {
    // Each program file and payload folder is checked by name, so a failure names the entry that
    // is left.
    for (const char* entry : {"ActivateCustomisation.exe", "ActivateCustomisation.com", "CVN_Styles", "MX_sys",
                              "MXChange", "CV_MX_Customisation_Help"}) {
        EXPECT_FALSE(Exists(folder + "\\" + entry)) << entry;
    }
}
