#pragma once
// MX's AutoCAD integration: the menu files in MXChangeAutoCAD are backed up
// once, the customisation's menu replaces the installed one, and two toolbar
// bitmaps are added to MX's Bitmaps folder.

#include "activation/run_context.h"

// Menu backups (a missing menu file is passed over in silence), the menu copy,
// then the two bitmaps; the bitmaps are installed even without the menu folder.
void InstallAutoCadFiles(RunContext& run);
