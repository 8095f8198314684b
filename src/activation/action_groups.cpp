#include "activation/action_groups.h"

#include "activation/activation_run.h"
#include "activation/autocad_files.h"
#include "activation/file_actions.h"
#include "activation/profile_settings.h"

namespace {

// Nothing is copied or set when MX's style folder is missing: the
// installation is not what the actions expect.
bool PublicStylesFolderExists(RunContext& run) {
    if (run.effects.Exists(run.state.PublicStylesFolder)) return true;
    const std::string entry = "Action error -  Public Styles folder does not exist: " + run.state.PublicStylesFolder;
    run.platform.ShowMessage(entry, kCustomisationTitle, MB_OK | MB_ICONWARNING);
    WriteEntry(run, entry);
    run.errorsEncountered = true;
    return false;
}

}  // namespace

void PerformActions(RunContext& run) {
    if (!PublicStylesFolderExists(run)) return;
    BackUpAndReplaceMxFiles(run);
    SetProfileSettings(run);
    InstallAutoCadFiles(run);
}
