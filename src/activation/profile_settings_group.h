#pragma once
// The settings in mosswin.ini that point MX at the chosen edition: three in
// [METRIC LOCATIONS] and five in the MXChange section, one log entry each. They
// reach mosswin.ini together, in one step, or none of them does.

#include "activation/run_context.h"

#include <optional>
#include <string>
#include <vector>

// Writes PrivateMacros, PrivateStyles, ProjectStyles, then the MXChange
// section's MODELTABLE, table, OUT_TABLE, SUPPORT and DWGTEMPLATE (the latter
// only when a drawing template is found; otherwise silently nothing). The
// entries follow once mosswin.ini has taken the settings: a setting is
// reported done only when it is in the file.
void SetProfileSettings(RunContext& run);

// One setting to change, with the texts of its entry.
struct SettingChange {
    std::string section;
    std::string key;                   // empty: not attempted, only reported as failed
    std::optional<std::string> value;  // none: the key is removed
    std::string done;                  // the entry's text when it reached the file
    std::string failed;                // ... and when it did not
};

// Writes `changes` to mosswin.ini together, then reports each in order:
// "Action OK - <done>"; "Action error - <failed>" when it was not attempted or
// the writer refused it; and when mosswin.ini could not take the settings,
// "Action error - <failed> - mosswin.ini was not replaced (error N: ...)".
void ApplySettingChanges(RunContext& run, const std::vector<SettingChange>& changes);
