/*
 * Works out where a per-user VirtualStore copy of mosswin.ini would lie, for the current user and
 * for every user profile, and words the warning shown when one exists. Each path is the user's
 * Local folder, then VirtualStore, then the Windows folder without its drive.
 */
#include "probe/virtual_store.h"

#include "probe/paths.h"
#include "probe/text.h"

#include <algorithm>

namespace {

std::string CopyBelow(const std::string& localAppData, const InstallationState& state) {
    const std::string local = StripTrailingBackslash(localAppData);
    const std::string& windows = state.WindowsFolder;
    // An empty Local folder, or a Windows folder not starting with a drive such as "C:", yields an
    // empty path. For example, "C:\Users\a\AppData\Local" and "C:\WINDOWS" give
    // "C:\Users\a\AppData\Local\VirtualStore\WINDOWS\mosswin.ini".
    if (local.empty() || windows.size() < 2 || windows[1] != ':') return {};
    return local + "\\VirtualStore" + windows.substr(2) + "\\mosswin.ini";
}

}  // namespace

std::string VirtualStoreProfilePath(const InstallationState& state, Platform& platform) {
    return CopyBelow(platform.LocalAppDataFolder(), state);
}

std::vector<std::string> EveryVirtualStoreProfilePath(const InstallationState& state, Platform& platform) {
    // This user's place goes first even when empty; empty candidates are dropped below.
    std::vector<std::string> candidates = {VirtualStoreProfilePath(state, platform)};
    for (const std::string& profile : platform.UserProfileFolders()) {
        candidates.push_back(CopyBelow(StripTrailingBackslash(profile) + "\\AppData\\Local", state));
    }
    std::vector<std::string> paths;
    for (const std::string& path : candidates) {
        // Paths are compared in upper-case ASCII, so the same place reached twice, through this
        // user's folder and through their profile, is kept once, at its first position.
        const bool seen = std::any_of(paths.begin(), paths.end(),
                                      [&](const std::string& other) { return UpperAscii(other) == UpperAscii(path); });
        if (!path.empty() && !seen) paths.push_back(path);
    }
    return paths;
}

std::string VirtualStoreWarning(const InstallationState& state, const std::string& copy) {
    return "a per-user copy of mosswin.ini is in " + copy + ": MX started by this user may read it instead of " +
           state.MxIniPath;
}
