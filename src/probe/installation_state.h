#pragma once
// What discovery learns about the MX installation on this workstation.

#include <string>

struct InstallationState {
    std::string WindowsFolder;        // trailing "\" removed
    std::string SystemFolder;         // trailing "\" removed
    std::string MxIniPath;            // WindowsFolder + "\mosswin.ini"
    std::string MossExecFolder;       // [DIRECTORIES] MossExec
    std::string PublicStylesFolder;   // [METRIC LOCATIONS] PublicStyles
    std::string PrivateStylesFolder;  // [METRIC LOCATIONS] PrivateStyles
    std::string PrivateMacrosFolder;  // [METRIC LOCATIONS] PrivateMacros
    std::string MxFolder;             // the folder that holds the MossExec folder; empty when none
    std::string MossSysFolder;        // [DIRECTORIES] MossSys
    std::string ChangeSection;        // first section whose name contains "MXAcChange"
    std::string ActiveVersion;        // "DIRI02", "VUZO04" or "Not found"
    std::string SelectedVersion;      // the edition chosen for activation, or empty
    std::string MxVersion;            // [LICINFO] "Version ", as read
};

// The two edition codes; they name the payload's sub-folders and files.
inline constexpr const char* kEditionDiri02 = "DIRI02";
inline constexpr const char* kEditionVuzo04 = "VUZO04";
