#pragma once
// The frame every logged run shares (an activation, a restore): the log opened
// and started from empty, a header, the actions, the closing entry, the log
// closed; and one path for an unexpected failure anywhere in it.

#include "activation/run_context.h"

#include <functional>
#include <string>

// Opens the log into `run.log`, writes the entry `header()`, runs `actions`,
// writes the closing entry, closes the log and then runs `afterLog`. A failure
// raised anywhere ends it instead through its error path: the entry
// "An Error occurred in <procedure>: " with CR LF and the failure's
// description, the closing entry, the same text in a stop box, the log closed.
// Never throws. Returns true when the normal path wrote its closing entry.
bool RunWithLog(RunContext& run, const char* procedure, const std::function<std::string()>& header,
                const std::function<void()>& actions, const std::function<void()>& afterLog);

// The log of a run that was refused before it changed anything (mosswin.ini
// cannot be used, a path it needs is unusable): the header, the entry
// "Action error - nothing was changed: <reason>", the closing entry. It tells
// an administrator who reads only the log, after an installer ran the
// program with no one watching, why nothing happened.
void LogRefusal(const std::string& payloadFolder, Platform& platform, const std::string& header,
                const std::string& reason);
