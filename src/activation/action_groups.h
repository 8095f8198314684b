#pragma once
// The body of a run, between its header and its closing entry: the Public
// Styles check and, when it passes, the action groups in their order. Shared
// by the run and its preview.

#include "activation/run_context.h"

void PerformActions(RunContext& run);
