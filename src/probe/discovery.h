#pragma once
// Discovery: fills InstallationState from the operating system and mosswin.ini.

#include "probe/installation_state.h"
#include "probe/platform.h"

#include <string>

// Title of discovery's message boxes.
inline constexpr const char* kDiscoveryTitle = "Check for MX ini file";

// Runs discovery on `state`. Fields are overwritten as each step reaches them;
// a failed precondition shows its message (title kDiscoveryTitle, stop icon, OK)
// and ends discovery, leaving the fields it did not reach as they were.
// Returns true when every precondition held and all fields were read.
bool ReadMxConfiguration(InstallationState& state, Platform& platform);

// The two status lines that the dialog shows, and /status prints.
std::string MxVersionStatus(const InstallationState& state);      // "MX version: " + MxVersion
std::string ActiveVersionStatus(const InstallationState& state);  // "Corvane MX customisation version: " + ActiveVersion
inline constexpr const char* kMxVersionUnknown = "MX version: Unknown";
inline constexpr const char* kActiveVersionUnknown = "Corvane MX customisation version: Unknown";

// Edition detection: "DIRI02" when either folder names it (tested first), else
// "VUZO04" likewise, else "Not found". Case is ignored.
std::string DetectActiveVersion(const std::string& privateMacrosFolder,
                                const std::string& privateStylesFolder);

// Everything before the last "\" of `mossExecFolder`; empty when it has none.
std::string ParentFolder(const std::string& mossExecFolder);

// The first name that contains "MXAcChange" (case ignored), or empty.
std::string FindChangeSection(const std::string& mxIniPath);
