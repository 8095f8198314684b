#include "activation/action_groups.h"

#include "activation/autocad_files_group.h"
#include "activation/logged_file_actions.h"
#include "activation/profile_settings_group.h"
#include "activation/style_files_group.h"
#include "activation/texts.h"

namespace {

// Nothing is copied or set when MX's style folder is missing: the
// installation is not what the actions expect.
bool PublicStylesFolderExists(RunContext& run) {
    if (run.effects.Exists(run.state.PublicStylesFolder)) return true;
    // Two spaces after the hyphen: the entry has always read so, and logs are
    // searched for it as it stands.
    const std::string entry = "Action error -  Public Styles folder does not exist: " + run.state.PublicStylesFolder;
    run.platform.ShowMessage(entry, kCustomisationTitle, MB_OK | MB_ICONWARNING);
    WriteEntry(run, entry);
    run.errorsEncountered = true;
    return false;
}

}  // namespace

void PerformActions(RunContext& run) {
    if (!PublicStylesFolderExists(run)) return;
    RemoveLeftoversOfEndedRuns(run);
    BackUpAndReplaceMxFiles(run);
    SetProfileSettings(run);
    InstallAutoCadFiles(run);
}
