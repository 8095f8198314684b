#pragma once
// Verification: is the workstation as a successful activation of an edition
// leaves it? For detection rules of deployment tools; changes nothing.

#include "probe/installation_state.h"
#include "probe/platform.h"
#include "probe/text_output.h"

#include <string>

// Compares the workstation with what a successful activation of
// `state.SelectedVersion` leaves: each file a run installs byte for byte equal
// to its payload copy; each of the eight settings equal to the value a run
// would write now (the drawing template only when one exists); a backup file
// beside every live file that a run backs up; and no per-user copy of
// mosswin.ini in the user's VirtualStore. Writes one line per item to `out`
// ("OK: ...", "Differs: ...", "Not checked: ...") and returns the number of
// items that differ.
int VerifyActivation(const InstallationState& state, const std::string& payloadFolder, Platform& platform,
                     const TextOutput& out);
