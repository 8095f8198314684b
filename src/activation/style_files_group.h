#pragma once
// MX's road style files, its defaults file and its configuration file: each is
// backed up once (the first backup is never overwritten) before the edition's
// copy replaces it, and mosswin.ini is backed up before any setting changes.

#include "activation/run_context.h"

// Backs up and replaces MXRoad.pss, MXRoad.fns and defmods.txt, then backs up
// mosswin.ini; one log entry per action, in that order.
void BackUpAndReplaceMxFiles(RunContext& run);
