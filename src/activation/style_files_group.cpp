/*
 * Backs up and replaces MX's style and defaults files in a fixed order, writing one log entry per
 * action or the reason it could not happen. BackUp and Install each stop after a single error
 * entry when the file's folder is unknown. Install also stops when the payload has no source file,
 * so InstallFile is reached only with a copy to make.
 */
#include "activation/style_files_group.h"

#include "activation/logged_file_actions.h"

namespace {

std::string UnknownFolder(const ActivationFile& file) {
    return std::string(" - the ") + file.folderName + " folder is unknown";
}

void BackUp(RunContext& run, const ActivationFile& file) {
    if (file.folder.empty()) {
        ReportError(run, "backing up " + file.file + " to " + file.backupName + UnknownFolder(file));
        return;
    }
    // A live file that is missing is logged as an error, but the run goes on to the next action.
    if (BackUpFile(run, file) == BackupOutcome::kLiveMissing) {
        ReportError(run, "file " + file.file + " does not exist in " + file.folder);
    }
}

void Install(RunContext& run, const ActivationFile& file) {
    if (file.folder.empty()) {
        ReportError(run, "copy " + file.file + " from " + file.sourceFolder + UnknownFolder(file));
        return;
    }
    if (!run.effects.Exists(file.SourcePath())) {
        ReportError(run, "file to copy, " + file.file + " does not exist in " + file.sourceFolder);
        return;
    }
    InstallFile(run, file, "copy " + file.file + " from " + file.sourceFolder + " to " + file.folder);
}

}  // namespace

void BackUpAndReplaceMxFiles(RunContext& run) {
    const ActivationPlan& plan = run.plan;
    // Each backup before the copy that replaces the same file.
    BackUp(run, plan.stylesPss);
    BackUp(run, plan.stylesFns);
    Install(run, plan.stylesPss);
    Install(run, plan.stylesFns);
    BackUp(run, plan.defaults);
    Install(run, plan.defaults);
    // mosswin.ini is only backed up here. Nothing in this function replaces it.
    BackUp(run, plan.profile);
}
