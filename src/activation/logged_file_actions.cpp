#include "activation/logged_file_actions.h"

#include "probe/paths.h"

namespace {

// The live file holds the customisation already: MX's own is gone from it.
bool HoldsCustomisation(RunContext& run, const ActivationFile& file) {
    if (&file == &run.plan.profile) return ProfileNamesCustomisation(run.plan, file.Path());
    return HoldsCustomisationCopy(file, file.Path());
}

}  // namespace

BackupOutcome BackUpFile(RunContext& run, const ActivationFile& file) {
    if (!run.effects.Exists(file.Path())) return BackupOutcome::kLiveMissing;

    const std::string description =
        "backing up " + file.file + " to " + file.backupName + " in folder " + file.folder;
    const std::string backup = file.BackupPath();
    // A backup made once is kept for good: it holds MX's own file.
    if (run.effects.IsFile(backup)) {
        ReportOk(run, description);
        return BackupOutcome::kKept;
    }
    // Only a file is a backup. A folder of that name would make the copy fail
    // as if a backup existed, and the live file would then be replaced with
    // MX's own content saved nowhere.
    if (run.effects.Exists(backup)) {
        ReportError(run, description + " failed: a folder named " + file.backupName + " is in the way");
        return BackupOutcome::kFailed;
    }
    // After a backup was deleted, the live file may be the customisation's
    // copy: saved as MX's own, a restore would put the customisation back.
    if (HoldsCustomisation(run, file)) {
        ReportError(run, description + " failed: " + file.file +
                             " already holds the customisation; MX's original of " + file.file +
                             " is not on this workstation");
        return BackupOutcome::kFailed;
    }
    const FileOutcome outcome = run.effects.CopyToNew(file.Path(), backup);
    // An existing backup is what the action wants, whatever else went wrong.
    if (outcome.error != 0 && run.effects.IsFile(backup)) {
        ReportOk(run, description);
        return BackupOutcome::kKept;
    }
    ReportOutcome(run, description, outcome);
    return outcome.error == 0 ? BackupOutcome::kMade : BackupOutcome::kFailed;
}

void InstallFile(RunContext& run, const ActivationFile& file, const std::string& description) {
    const std::string live = file.Path();
    const bool liveExists = run.effects.Exists(live);
    const bool backedUp = !file.backupName.empty() && run.effects.IsFile(file.BackupPath());
    if (liveExists && !file.backupName.empty() && !backedUp && !HoldsCustomisationCopy(file, live)) {
        ReportError(run, description + " not attempted: the live file has no backup " + file.backupName);
        return;
    }
    // Marked before the file is made, so that no end of the process leaves a
    // file the restore would take for MX's own.
    if (!liveExists && !backedUp) run.effects.Mark(file.AddedMarkPath());
    ReportOutcome(run, description, run.effects.Replace(file.SourcePath(), live));
}

void RemoveLeftoversOfEndedRuns(RunContext& run) {
    for (const ActivationFile* file : run.plan.Files()) {
        if (file->folder.empty()) continue;
        run.effects.RemoveLeftover(file->Path());
        if (!file->backupName.empty()) run.effects.RemoveLeftover(file->BackupPath());
    }
}
