#pragma once
// A preview of an activation: the entries a run would write, predicted from
// checks that change nothing on disk.

#include "probe/installation_state.h"
#include "probe/platform.h"
#include "probe/text_output.h"

#include <string>

// Writes to `out` the entries an activation of `state.SelectedVersion` would
// write to its log, in the run's order and with the run's texts: header,
// action entries, closing entry. Nothing is written anywhere else: not the
// log, not mosswin.ini, no file of MX's or the payload's, not even a time
// stamp. An entry that only the run itself could check (a new file in an
// existing folder) ends with kUncheckedNewFile. What the run would show in a
// box (a log it cannot open, a missing Public Styles folder) goes to
// `platform`. Returns true when an error entry is predicted.
bool PreviewActivation(const InstallationState& state, const std::string& payloadFolder, Platform& platform,
                       const TextOutput& out);
