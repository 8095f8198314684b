/*
 * Builds the plan for the selected edition, runs its actions through RunWithLog on the real disk,
 * then shows the summary and offers the actions log. The plan, the platform, the disk effects and
 * the echo are bundled into one RunContext that every action shares. The errorsEncountered and
 * logWritten flags gather there during the run and are copied into the RunResult afterwards. The
 * summary's second line depends on whether any action reported an error.
 */
#include "activation/activation_run.h"

#include "activation/action_groups.h"
#include "activation/actions_log.h"
#include "activation/activation_plan.h"
#include "activation/run_context.h"
#include "activation/run_effects.h"
#include "activation/run_frame.h"
#include "activation/texts.h"
#include "probe/notepad.h"

namespace {

// "cutomisation" is the summary's own spelling, kept as users know it.
std::string SummaryStart(const RunContext& run) {
    return std::string("CV MX cutomisation activation complete.\r\n") +
           (run.errorsEncountered ? "Errors encountered." : "No errors encountered.") + "\r\n";
}

void OfferLog(RunContext& run) {
    const std::string log = ActionsLogPath(run.plan.payloadFolder);
    // A log that was not written must not be offered as this run's: an older
    // run's log may be there.
    if (!run.logWritten) {
        run.platform.ShowMessage(SummaryStart(run) + "Activation actions could not be logged to file:\r\n" + log,
                                 kCustomisationTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    // Yes opens Notepad on the log; any other answer just closes the box.
    const int answer =
        run.platform.ShowMessage(SummaryStart(run) + "Activation actions logged to file:\r\n" + log +
                                     "\r\nDisplay actions log file?",
                                 kCustomisationTitle, MB_YESNO | MB_ICONINFORMATION);
    if (answer == IDYES) ShowInNotepad(run.platform, log);
}

}  // namespace

RunResult ActivateCustomisationVersion(const InstallationState& state, const std::string& payloadFolder,
                                       Platform& platform, const TextOutput* echo) {
    // The plan is worked out once, before RunWithLog starts, so every action of the run uses the
    // same paths and probed values.
    const ActivationPlan plan = PlanActivation(state, payloadFolder);
    DiskEffects disk;
    RunContext run{state, plan, platform, disk, echo};
    RunResult result;
    result.completed = RunWithLog(
        run, "ActivateCustomisationVersion", [&] { return LogHeader(state, platform); },
        [&] { PerformActions(run); }, [&] { OfferLog(run); });
    // completed comes from RunWithLog alone; the two flags are read from the context, which holds
    // whatever the run set before it ended.
    result.errorsEncountered = run.errorsEncountered;
    result.logWritten = run.logWritten;
    return result;
}
