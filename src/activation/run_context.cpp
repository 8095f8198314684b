/*
 * Turns each action's result into one entry: every entry passes through WriteEntry to the log and
 * the optional echo, and only error entries mark the run.
 */
#include "activation/run_context.h"

#include "probe/system_error.h"
#include "probe/text.h"

void WriteEntry(RunContext& run, const std::string& entry) {
    // One failed write clears logWritten, and nothing here sets it back.
    if (!WriteLogLine(run.log, entry)) run.logWritten = false;
    if (run.echo != nullptr) run.echo->Line(WithNewlines(entry));
}

void ReportOk(RunContext& run, const std::string& description) {
    WriteEntry(run, "Action OK - " + description);
}

void ReportError(RunContext& run, const std::string& description) {
    WriteEntry(run, "Action error - " + description);
    run.errorsEncountered = true;
}

void ReportOutcome(RunContext& run, const std::string& description, const FileOutcome& outcome) {
    if (outcome.error == 0) {
        ReportOk(run, description + outcome.note);
    } else {
        ReportError(run, description + " failed " + SystemReason(outcome.error));
    }
}
