#include "activation/activation_run.h"

#include "activation/action_groups.h"
#include "activation/actions_log.h"
#include "activation/run_context.h"
#include "activation/run_effects.h"
#include "activation/run_frame.h"
#include "probe/notepad.h"

namespace {

std::string SummaryText(const RunContext& run) {
    return std::string("CV MX cutomisation activation complete.\r\n") +
           (run.errorsEncountered ? "Errors encountered." : "No errors encountered.") +
           "\r\nActivation actions logged to file:\r\n" + ActionsLogPath(run.payloadFolder) +
           "\r\nDisplay actions log file?";
}

void OfferLog(RunContext& run) {
    const int answer = run.platform.ShowMessage(SummaryText(run), kCustomisationTitle, MB_YESNO | MB_ICONINFORMATION);
    if (answer == IDYES) ShowInNotepad(run.platform, ActionsLogPath(run.payloadFolder));
}

}  // namespace

RunResult ActivateCustomisationVersion(const InstallationState& state, const std::string& payloadFolder,
                                       Platform& platform, std::ostream* echo) {
    DiskEffects disk;
    RunContext run{state, payloadFolder, platform, disk, echo};
    RunResult result;
    result.completed = RunWithLog(
        run, "ActivateCustomisationVersion", [&] { return LogHeader(state, platform); },
        [&] { PerformActions(run); }, [&] { OfferLog(run); });
    result.errorsEncountered = run.errorsEncountered;
    return result;
}
