#include "activation/run_context.h"

#include "activation/payload_paths.h"
#include "probe/text.h"

void WriteEntry(RunContext& run, const std::string& entry) {
    const std::string line = entry + run.effects.TakeNote();
    WriteLogLine(run.log, line);
    if (run.echo != nullptr) *run.echo << WithNewlines(line) << '\n' << std::flush;
}

void ReportOk(RunContext& run, const std::string& description) {
    WriteEntry(run, "Action OK - " + description);
}

void ReportError(RunContext& run, const std::string& description) {
    WriteEntry(run, "Action error - " + description);
    run.errorsEncountered = true;
}

std::string FromPayload(const RunContext& run, const std::string& literal) {
    return PayloadPath(run.payloadFolder, literal);
}
