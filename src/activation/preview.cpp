#include "activation/preview.h"

#include "activation/action_groups.h"
#include "activation/actions_log.h"
#include "activation/activation_plan.h"
#include "activation/run_context.h"
#include "activation/run_effects.h"
#include "activation/texts.h"
#include "probe/file_probes.h"

namespace {

// The run's warning about its log, when an existing log cannot be rewritten.
void WarnIfTheLogWouldNotOpen(const RunContext& run) {
    const std::string path = ActionsLogPath(run.plan.payloadFolder);
    if (path.empty() || (FileExists(path) && (!IsRegularFile(path) || HasNoWriteAccess(path)))) {
        run.platform.ShowMessage(kCantOpenLog + path, kCustomisationTitle, MB_OK | MB_ICONWARNING);
    }
}

}  // namespace

bool PreviewActivation(const InstallationState& state, const std::string& payloadFolder, Platform& platform,
                       const TextOutput& out) {
    const ActivationPlan plan = PlanActivation(state, payloadFolder);
    PredictedEffects predicted;
    // No log is opened: the entries reach only `out`.
    RunContext run{state, plan, platform, predicted, &out};
    WarnIfTheLogWouldNotOpen(run);
    WriteEntry(run, LogHeader(state, platform));
    PerformActions(run);
    WriteEntry(run, kClosingEntry);
    return run.errorsEncountered;
}
