#include "activation/restore.h"

#include "activation/activation_plan.h"
#include "activation/actions_log.h"
#include "activation/logged_file_actions.h"
#include "activation/profile_settings_group.h"
#include "activation/run_context.h"
#include "activation/run_effects.h"
#include "activation/run_frame.h"
#include "probe/file_probes.h"
#include "probe/profile_file.h"
#include "probe/system_error.h"

#include <vector>

namespace {

// What the restore does with one file an activation installs.
enum class FileRestore {
    kNothing,               // MX's own file is in place, or none is there
    kFromBackup,            // MX's own file comes back from its backup
    kRemoveAdded,           // MX had no such file: the customisation's copy goes
    kBackupHoldsCustomisation,
    kOriginalMissing,       // the customisation's copy is there and MX's own is nowhere
};

FileRestore DecideFile(const ActivationFile& file) {
    if (file.folder.empty()) return FileRestore::kNothing;
    if (!file.backupName.empty() && IsRegularFile(file.BackupPath())) {
        return HoldsCustomisationCopy(file, file.BackupPath()) ? FileRestore::kBackupHoldsCustomisation
                                                               : FileRestore::kFromBackup;
    }
    // Only while it holds the customisation's copy: anything else in its place
    // may be MX's, or the user's, and is never removed.
    const bool liveIsCustomisation = IsRegularFile(file.Path()) && HoldsCustomisationCopy(file, file.Path());
    if (FileExists(file.AddedMarkPath())) return liveIsCustomisation ? FileRestore::kRemoveAdded : FileRestore::kNothing;
    // The toolbar bitmaps are not MX's: one that was there before the first
    // activation was never backed up, and stays.
    if (liveIsCustomisation && !file.backupName.empty()) return FileRestore::kOriginalMissing;
    return FileRestore::kNothing;
}

enum class SettingsRestore { kNothing, kFromBackup, kBackupHoldsCustomisation, kNoBackup };

SettingsRestore DecideSettings(const ActivationPlan& plan) {
    const ActivationFile& profile = plan.profile;
    if (profile.folder.empty()) return SettingsRestore::kNothing;
    if (IsRegularFile(profile.BackupPath())) {
        return ProfileNamesCustomisation(plan, profile.BackupPath()) ? SettingsRestore::kBackupHoldsCustomisation
                                                                     : SettingsRestore::kFromBackup;
    }
    return ProfileNamesCustomisation(plan, plan.iniPath) ? SettingsRestore::kNoBackup : SettingsRestore::kNothing;
}

// The files restored whole, in the run's order. mosswin.ini is not among them:
// its settings go back one by one, so that whatever else changed in it since
// stays.
std::vector<const ActivationFile*> FilesRestoredWhole(const ActivationPlan& plan) {
    std::vector<const ActivationFile*> files;
    for (const ActivationFile* file : plan.Files()) {
        if (file != &plan.profile) files.push_back(file);
    }
    return files;
}

struct RestorePlan {
    std::vector<std::pair<const ActivationFile*, FileRestore>> files;
    SettingsRestore settings = SettingsRestore::kNothing;

    bool Empty() const {
        for (const auto& [file, what] : files) {
            if (what != FileRestore::kNothing) return false;
        }
        return settings == SettingsRestore::kNothing;
    }
};

RestorePlan DecideRestore(const ActivationPlan& plan) {
    RestorePlan restore;
    for (const ActivationFile* file : FilesRestoredWhole(plan)) restore.files.emplace_back(file, DecideFile(*file));
    restore.settings = DecideSettings(plan);
    return restore;
}

std::string RestoreDescription(const ActivationFile& file) {
    return "restore " + file.file + " from " + file.backupName + " in folder " + file.folder;
}

// Every file the restore would change, and mosswin.ini, is asked first: MX
// holding one of them must not leave MX half restored.
bool NothingBlocks(RunContext& run, const RestorePlan& restore) {
    bool blocked = false;
    const auto check = [&](const std::string& path, const std::string& description) {
        if (!FileExists(path)) return;
        if (const DWORD blocker = run.effects.ReplaceBlocker(path)) {
            ReportError(run, description + " not attempted " + SystemReason(blocker));
            blocked = true;
        }
    };
    for (const auto& [file, what] : restore.files) {
        if (what == FileRestore::kFromBackup) check(file->Path(), RestoreDescription(*file));
        if (what == FileRestore::kRemoveAdded) check(file->Path(), "remove " + file->file + " from folder " + file->folder);
    }
    if (restore.settings == SettingsRestore::kFromBackup) {
        check(run.plan.iniPath, "restore the mosswin.ini settings from " + run.plan.profile.backupName);
    }
    if (blocked) {
        ReportError(run, "nothing was restored: MX's files and settings go back all together, "
                         "so close MX (or what holds the files) and restore again");
    }
    return !blocked;
}

void RestoreFile(RunContext& run, const ActivationFile& file, FileRestore what) {
    switch (what) {
        case FileRestore::kNothing:
            return;
        case FileRestore::kFromBackup:
            ReportOutcome(run, RestoreDescription(file), run.effects.Replace(file.BackupPath(), file.Path()));
            return;
        case FileRestore::kRemoveAdded: {
            const FileOutcome removed = run.effects.Remove(file.Path());
            if (removed.error == 0) run.effects.Remove(file.AddedMarkPath());
            ReportOutcome(run, "remove " + file.file + " from folder " + file.folder + ", which MX did not have",
                          removed);
            return;
        }
        case FileRestore::kBackupHoldsCustomisation:
            ReportError(run, "can't restore " + file.file + " in folder " + file.folder + ": its backup " +
                                 file.backupName + " holds the customisation's copy, not MX's own");
            return;
        case FileRestore::kOriginalMissing:
            ReportError(run, "can't restore " + file.file + " in folder " + file.folder + ": MX's original of " +
                                 file.file + " is not on this workstation (there is no backup " + file.backupName +
                                 ")");
            return;
    }
}

SettingChange SettingBack(const ActivationSetting& setting, const std::string& backup) {
    if (const auto value = ReadIniValue(backup, setting.section, setting.key)) {
        const std::string text = setting.Name() + " back to " + *value;
        return {setting.section, setting.key, *value, "set " + text, "Unable to set " + text};
    }
    return {setting.section, setting.key, std::nullopt,
            "remove " + setting.Name() + ", which mosswin.ini_cvcust does not have",
            "Unable to remove " + setting.Name()};
}

void RestoreSettings(RunContext& run, SettingsRestore what) {
    const ActivationFile& profile = run.plan.profile;
    switch (what) {
        case SettingsRestore::kNothing:
            return;
        case SettingsRestore::kNoBackup:
            ReportError(run, "can't restore the mosswin.ini settings: there is no backup " + profile.backupName +
                                 " in folder " + profile.folder);
            return;
        case SettingsRestore::kBackupHoldsCustomisation:
            ReportError(run, "can't restore the mosswin.ini settings: the backup " + profile.backupName +
                                 " in folder " + profile.folder + " holds the customisation's settings, not MX's own");
            return;
        case SettingsRestore::kFromBackup:
            break;
    }
    // Without an MXChange section no run wrote there, and the plan has none
    // of its settings: none is created now.
    std::vector<SettingChange> changes;
    for (const ActivationSetting& setting : run.plan.settings) {
        changes.push_back(SettingBack(setting, profile.BackupPath()));
    }
    ApplySettingChanges(run, changes);
}

}  // namespace

RestoreResult RestoreMxFromBackups(const InstallationState& state, const std::string& payloadFolder,
                                   Platform& platform, const TextOutput* echo) {
    const ActivationPlan plan = PlanActivation(state, payloadFolder);
    RestoreResult result;
    const RestorePlan restore = DecideRestore(plan);
    if (restore.Empty()) {
        result.nothingToRestore = true;
        return result;
    }

    DiskEffects disk;
    RunContext run{state, plan, platform, disk, echo};
    result.completed = RunWithLog(
        run, "RestoreMxFromBackups", [&] { return RestoreLogHeader(state, platform); },
        [&] {
            RemoveLeftoversOfEndedRuns(run);
            if (!NothingBlocks(run, restore)) {
                result.refusedWhileBlocked = true;
                return;
            }
            for (const auto& [file, what] : restore.files) RestoreFile(run, *file, what);
            RestoreSettings(run, restore.settings);
        },
        [] {});
    result.errorsEncountered = run.errorsEncountered;
    result.logWritten = run.logWritten;
    return result;
}
