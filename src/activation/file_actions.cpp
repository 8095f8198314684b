/*
 * Backs up and replaces MX's style and defaults files and backs up mosswin.ini, using the list
 * ActivationFiles builds. BackUp and Install report an unknown folder by the file's folderName,
 * since no path can be shown then. Here a missing live file is an error for a backup, unlike the
 * menu group, where it is passed over.
 */
#include "activation/file_actions.h"

#include "activation/activation_plan.h"
#include "activation/file_copy.h"

namespace {

std::string UnknownFolder(const ActivationFile& file) {
    return std::string(" - the ") + file.folderName + " folder is unknown";
}

void BackUp(RunContext& run, const ActivationFile& file) {
    if (file.folder.empty()) {
        ReportError(run, "backing up " + file.file + " to " + file.backupName + UnknownFolder(file));
        return;
    }
    // BackUpFile writes no entry for kLiveMissing, so the error is reported here.
    if (BackUpFile(run, file) == BackupOutcome::kLiveMissing) {
        ReportError(run, "file " + file.file + " does not exist in " + file.folder);
    }
}

void Install(RunContext& run, const ActivationFile& file) {
    if (file.folder.empty()) {
        ReportError(run, "copy " + file.file + " from " + file.sourceFolder + UnknownFolder(file));
        return;
    }
    // A missing payload copy is reported with its folder instead of a system reason from the copy.
    if (!run.effects.Exists(file.SourcePath())) {
        ReportError(run, "file to copy, " + file.file + " does not exist in " + file.sourceFolder);
        return;
    }
    InstallFile(run, file.SourcePath(), file.Path(), file.BackupPath(),
                "copy " + file.file + " from " + file.sourceFolder + " to " + file.folder);
}

}  // namespace

void BackUpAndReplaceMxFiles(RunContext& run) {
    const std::vector<ActivationFile> files = ActivationFiles(run.state, run.payloadFolder);
    // Each backup before the copy that replaces the same file.
    BackUp(run, files[kMxRoadPss]);
    BackUp(run, files[kMxRoadFns]);
    // Installs come after both backups, so a failed backup makes InstallFile refuse to overwrite
    // that live file.
    Install(run, files[kMxRoadPss]);
    Install(run, files[kMxRoadFns]);
    BackUp(run, files[kDefmods]);
    Install(run, files[kDefmods]);
    // mosswin.ini is backed up but never replaced: only its settings change.
    BackUp(run, files[kMosswinIni]);
}
