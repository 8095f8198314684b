#include "probe/discovery.h"

#include "probe/file_probes.h"
#include "probe/paths.h"
#include "probe/profile_file.h"
#include "probe/system_folders.h"
#include "probe/text.h"

#include <vector>

namespace {

constexpr DWORD kReadBufferChars = 1000;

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
        return buffer_.substr(0, count);
    }

    std::string ReadFolder(const char* section, const char* key) { return StripTrailingBackslash(Read(section, key)); }

private:
    std::string iniPath_;
    std::string buffer_;
};

bool Stop(Platform& platform, const char* message) {
    platform.ShowMessage(message, kDiscoveryTitle, MB_OK | MB_ICONERROR);
    return false;
}

}  // namespace

bool ReadMxConfiguration(InstallationState& state, Platform& platform) {
    state.WindowsFolder = StripTrailingBackslash(GetWindowsFolder(platform));
    if (state.WindowsFolder.empty()) return Stop(platform, "Can't find the Windows Folder - Contact Orlimar");

    state.SystemFolder = StripTrailingBackslash(GetSystemFolder(platform));
    if (state.SystemFolder.empty()) return Stop(platform, "Can't find the Windows System Folder - Contact Orlimar");

    state.MxIniPath = state.WindowsFolder + "\\mosswin.ini";
    if (!FileExists(state.MxIniPath)) return Stop(platform, "Can't find the MX ini file - Contact Orlimar");
    if (HasNoWriteAccess(state.MxIniPath)) {
        return Stop(platform, "You don't have write access to mosswin.ini - Check with your system administrator");
    }

    ProfileReader profile(state.MxIniPath);
    state.MxVersion = profile.Read("LICINFO", "Version ");
    state.MossExecFolder = profile.ReadFolder("DIRECTORIES", "MossExec");
    state.MossSysFolder = profile.ReadFolder("DIRECTORIES", "MossSys");
    state.PublicStylesFolder = profile.ReadFolder("METRIC LOCATIONS", "PublicStyles");
    state.PrivateStylesFolder = profile.ReadFolder("METRIC LOCATIONS", "PrivateStyles");
    state.PrivateMacrosFolder = profile.ReadFolder("METRIC LOCATIONS", "PrivateMacros");
    state.ActiveVersion = DetectActiveVersion(state.PrivateMacrosFolder, state.PrivateStylesFolder);
    state.MxFolder = ParentFolder(state.MossExecFolder);

    // With no matching section the earlier value stays.
    if (std::string section = FindChangeSection(state.MxIniPath); !section.empty()) {
        state.ChangeSection = std::move(section);
    }
    return true;
}

std::string MxVersionStatus(const InstallationState& state) { return "MX version: " + state.MxVersion; }

std::string ActiveVersionStatus(const InstallationState& state) {
    return "Corvane MX customisation version: " + state.ActiveVersion;
}

std::string DetectActiveVersion(const std::string& privateMacrosFolder, const std::string& privateStylesFolder) {
    for (const char* edition : {kEditionDiri02, kEditionVuzo04}) {
        if (ContainsIgnoringCase(privateMacrosFolder, edition) || ContainsIgnoringCase(privateStylesFolder, edition)) {
            return edition;
        }
    }
    return "Not found";
}

std::string ParentFolder(const std::string& mossExecFolder) { return FolderOf(mossExecFolder); }

std::string FindChangeSection(const std::string& mxIniPath) {
    for (const std::string& name : GetIniSectionNames(mxIniPath)) {
        if (ContainsIgnoringCase(name, "MXAcChange")) return name;
    }
    return {};
}
