#pragma once
// The settings in mosswin.ini that point MX at the chosen edition: three in
// [METRIC LOCATIONS] and five in the MXChange section. Each writes one log entry.

#include "activation/run_context.h"

// Writes PrivateMacros, PrivateStyles, ProjectStyles, then the MXChange
// section's MODELTABLE, table, OUT_TABLE, SUPPORT and DWGTEMPLATE (the latter
// only when a drawing template is found; otherwise silently nothing).
void SetProfileSettings(RunContext& run);
