#include "probe/virtual_store.h"

#include "probe/paths.h"

std::string VirtualStoreProfilePath(const InstallationState& state, Platform& platform) {
    const std::string local = StripTrailingBackslash(platform.LocalAppDataFolder());
    const std::string& windows = state.WindowsFolder;
    if (local.empty() || windows.size() < 2 || windows[1] != ':') return {};
    return local + "\\VirtualStore" + windows.substr(2) + "\\mosswin.ini";
}

std::string VirtualStoreWarning(const InstallationState& state, const std::string& copy) {
    return "a per-user copy of mosswin.ini is in " + copy + ": MX started by this user may read it instead of " +
           state.MxIniPath;
}
