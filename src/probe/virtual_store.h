#pragma once
// UAC's file virtualisation: a program without a manifest that writes to the
// Windows folder as a standard user writes instead to a copy of its own in the
// user's VirtualStore, and reads that copy from then on.

#include "probe/installation_state.h"
#include "probe/platform.h"

#include <string>
#include <vector>

// Where a user's own copy of mosswin.ini would lie:
// %LOCALAPPDATA%\VirtualStore followed by the Windows folder without its
// drive. Empty when either folder is unknown or the Windows folder has no drive.
std::string VirtualStoreProfilePath(const InstallationState& state, Platform& platform);

// Where any user's copy would lie: this user's place first, then the same
// place in every user profile of the workstation (run as SYSTEM or an
// administrator, this user is not the one who runs MX). Each place once.
std::vector<std::string> EveryVirtualStoreProfilePath(const InstallationState& state, Platform& platform);

// The warning that such a copy exists, for the user who may run MX from it.
std::string VirtualStoreWarning(const InstallationState& state, const std::string& copy);
