#pragma once
// Discovery: fills InstallationState from the operating system and mosswin.ini.

#include "probe/installation_state.h"
#include "probe/platform.h"

#include <string>

// Title of discovery's message boxes.
inline constexpr const char* kDiscoveryTitle = "Check for MX ini file";

// What discovery is for: a run that changes mosswin.ini needs to write it; the
// switches that only look (/status, /verify, /preview) need only read it.
enum class DiscoveryPurpose { kToChange, kToRead };

// How discovery ended.
enum class DiscoveryOutcome {
    kComplete,
    kNoWindowsFolder,
    kNoSystemFolder,
    kNoMxIni,         // no mosswin.ini in the Windows folder: MX is not installed
    kMxIniInUse,      // another program holds mosswin.ini
    kNoWriteAccess,   // (to change) the account may not write mosswin.ini
    kNoReadAccess,    // (to read) the account may not read mosswin.ini
};

// The message that discovery shows for `outcome` (empty for kComplete).
std::string DiscoveryMessage(DiscoveryOutcome outcome);

// Runs discovery on `state`. Fields are overwritten as each step reaches them;
// a failed precondition shows its message (title kDiscoveryTitle, stop icon, OK)
// and ends discovery, leaving the fields it did not reach as they were.
DiscoveryOutcome DiscoverInstallation(InstallationState& state, Platform& platform, DiscoveryPurpose purpose);

// Discovery for a run that changes mosswin.ini. Returns true when every
// precondition held and all fields were read.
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
