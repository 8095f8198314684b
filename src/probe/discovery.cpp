/*
 * Fills an installation state in a fixed order: the Windows and system folders, the profile file's
 * presence and access, then values read from it, and finally the edition and change section
 * derived from those values. Each failed check shows its message through the platform and returns
 * its outcome at once, so fields that were not reached keep their old values. All reads share one
 * buffer through a small reader, and folder values have slashes turned into backslashes and lose
 * one trailing backslash.
 */
#include "probe/discovery.h"

#include "probe/file_probes.h"
#include "probe/paths.h"
#include "probe/profile_file.h"
#include "probe/system_folders.h"
#include "probe/text.h"

#include <algorithm>
#include <vector>

namespace {

// Size passed to the profile service, including the terminating NUL.
constexpr DWORD kReadBufferChars = 1000;

// Folder values of mosswin.ini with "/" read as "\", as Windows reads them.
std::string AsWindowsPath(std::string value) {
    std::replace(value.begin(), value.end(), '/', '\\');
    return value;
}

// One read buffer serves every profile read of a discovery.
class ProfileReader {
public:
    explicit ProfileReader(std::string iniPath) : iniPath_(std::move(iniPath)), buffer_(kReadBufferChars, ' ') {}

    // The value of `key` in `section`, or the empty text when either is missing.
    // A longer value is cut to its first 999 characters.
    std::string Read(const char* section, const char* key) {
        buffer_.assign(kReadBufferChars, ' ');
        const DWORD count = ::GetPrivateProfileStringA(section, key, "", buffer_.data(), kReadBufferChars,
                                                       iniPath_.c_str());
        // The service answers the characters copied without the NUL, so the substring is exactly
        // the value. A missing key gives the empty default and a count of 0.
        return buffer_.substr(0, count);
    }

    std::string ReadFolder(const char* section, const char* key) {
        // Slashes are turned first, so a trailing "/" is stripped as well: "D:/mx/" becomes
        // "D:\mx".
        return StripTrailingBackslash(AsWindowsPath(Read(section, key)));
    }

private:
    std::string iniPath_;
    std::string buffer_;
};

// Every precondition failure passes through here, so the message shown and the outcome returned
// always match.
DiscoveryOutcome Stop(Platform& platform, DiscoveryOutcome outcome) {
    platform.ShowMessage(DiscoveryMessage(outcome), kDiscoveryTitle, MB_OK | MB_ICONERROR);
    return outcome;
}

// Why mosswin.ini cannot serve `purpose`; kComplete when it can. Nothing is
// read from a file the account could not change, when it is to be changed.
DiscoveryOutcome ProfileAccess(const std::string& path, DiscoveryPurpose purpose) {
    const bool toChange = purpose == DiscoveryPurpose::kToChange;
    const DWORD error = OpenError(path, toChange ? GENERIC_WRITE : GENERIC_READ);
    if (error == 0) return DiscoveryOutcome::kComplete;
    // A program holding the file is no matter of rights: the administrator
    // should close it, not look for a permissions problem.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return DiscoveryOutcome::kMxIniInUse;
    // Any other error, such as access denied, is reported as missing rights for the purpose: write
    // rights for a change, read rights otherwise.
    return toChange ? DiscoveryOutcome::kNoWriteAccess : DiscoveryOutcome::kNoReadAccess;
}

}  // namespace

std::string DiscoveryMessage(DiscoveryOutcome outcome) {
    switch (outcome) {
        case DiscoveryOutcome::kComplete: return {};
        case DiscoveryOutcome::kNoWindowsFolder: return "Can't find the Windows Folder - Contact Orlimar";
        case DiscoveryOutcome::kNoSystemFolder: return "Can't find the Windows System Folder - Contact Orlimar";
        case DiscoveryOutcome::kNoMxIni: return "Can't find the MX ini file - Contact Orlimar";
        case DiscoveryOutcome::kMxIniInUse:
            return "mosswin.ini is in use by another program - Close MX (or the program that holds it) and try again";
        case DiscoveryOutcome::kNoWriteAccess:
            return "You don't have write access to mosswin.ini - Check with your system administrator";
        case DiscoveryOutcome::kNoReadAccess:
            return "You don't have read access to mosswin.ini - Check with your system administrator";
    }
    // Reached only for a value outside the enumeration, which gets empty text.
    return {};
}

DiscoveryOutcome DiscoverInstallation(InstallationState& state, Platform& platform, DiscoveryPurpose purpose) {
    // The trailing backslash is removed so that the joined path below has exactly one separator.
    state.WindowsFolder = StripTrailingBackslash(GetWindowsFolder(platform));
    if (state.WindowsFolder.empty()) return Stop(platform, DiscoveryOutcome::kNoWindowsFolder);

    state.SystemFolder = StripTrailingBackslash(GetSystemFolder(platform));
    if (state.SystemFolder.empty()) return Stop(platform, DiscoveryOutcome::kNoSystemFolder);

    state.MxIniPath = state.WindowsFolder + "\\mosswin.ini";
    // Existence is checked before access, so a missing file is reported as not installed rather
    // than as a rights problem.
    if (!FileExists(state.MxIniPath)) return Stop(platform, DiscoveryOutcome::kNoMxIni);
    if (const DiscoveryOutcome access = ProfileAccess(state.MxIniPath, purpose); access != DiscoveryOutcome::kComplete) {
        return Stop(platform, access);
    }

    // Reading starts only after access is confirmed. The reads report no errors, so a missing key
    // leaves an empty field.
    ProfileReader profile(state.MxIniPath);
    state.MxVersion = profile.Read("LICINFO", "Version ");
    state.MossExecFolder = profile.ReadFolder("DIRECTORIES", "MossExec");
    state.MossSysFolder = profile.ReadFolder("DIRECTORIES", "MossSys");
    state.PublicStylesFolder = profile.ReadFolder("METRIC LOCATIONS", "PublicStyles");
    state.PrivateStylesFolder = profile.ReadFolder("METRIC LOCATIONS", "PrivateStyles");
    state.PrivateMacrosFolder = profile.ReadFolder("METRIC LOCATIONS", "PrivateMacros");
    // Derived from the private folders just read, so this step must follow them; the parent folder
    // likewise depends on MossExecFolder.
    state.ActiveVersion = DetectActiveVersion(state.PrivateMacrosFolder, state.PrivateStylesFolder);
    state.MxFolder = ParentFolder(state.MossExecFolder);

    // With no matching section the earlier value stays.
    if (std::string section = FindChangeSection(state.MxIniPath); !section.empty()) {
        state.ChangeSection = std::move(section);
    }
    return DiscoveryOutcome::kComplete;
}

bool ReadMxConfiguration(InstallationState& state, Platform& platform) {
    // Only kComplete counts as success; every other outcome has already shown its message.
    return DiscoverInstallation(state, platform, DiscoveryPurpose::kToChange) == DiscoveryOutcome::kComplete;
}

std::string MxVersionStatus(const InstallationState& state) { return "MX version: " + state.MxVersion; }

std::string ActiveVersionStatus(const InstallationState& state) {
    return "Corvane MX customisation version: " + state.ActiveVersion;
}

std::string DetectActiveVersion(const std::string& privateMacrosFolder, const std::string& privateStylesFolder) {
    // Order matters: a folder that names both editions reports kEditionDiri02.
    for (const char* edition : {kEditionDiri02, kEditionVuzo04}) {
        if (ContainsIgnoringCase(privateMacrosFolder, edition) || ContainsIgnoringCase(privateStylesFolder, edition)) {
            return edition;
        }
    }
    return "Not found";
}

std::string ParentFolder(const std::string& mossExecFolder) { return FolderOf(mossExecFolder); }

std::string FindChangeSection(const std::string& mxIniPath) {
    // Names come in file order, so when several sections contain the text, the first one wins.
    for (const std::string& name : GetIniSectionNames(mxIniPath)) {
        if (ContainsIgnoringCase(name, "MXAcChange")) return name;
    }
    return {};
}
