#include "activation/run_context.h"

#include "activation/payload_paths.h"

namespace {

std::string ConsoleText(const std::string& entry) {
    std::string text;
    text.reserve(entry.size() + 1);
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (entry[i] == '\r' && i + 1 < entry.size() && entry[i + 1] == '\n') continue;
        text += entry[i];
    }
    return text + '\n';
}

}  // namespace

void WriteEntry(RunContext& run, const std::string& entry) {
    WriteLogLine(run.log, entry);
    if (run.echo != nullptr) *run.echo << ConsoleText(entry) << std::flush;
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
