#include "activation/restore.h"

#include "activation/activation_plan.h"
#include "activation/actions_log.h"
#include "activation/file_copy.h"
#include "activation/run_context.h"
#include "activation/run_effects.h"
#include "activation/run_frame.h"
#include "probe/file_probes.h"
#include "probe/profile_file.h"

#include <vector>

namespace {

// The files restored whole. mosswin.ini is not among them: its settings go
// back one by one, so that whatever else changed in it since stays.
constexpr ActivationFileIndex kRestoredFiles[] = {kMxRoadPss, kMxRoadFns, kDefmods,
                                                  kMenuMnu,   kMenuMns,   kMenuMnr, kMenuMnc};

bool HasBackup(const ActivationFile& file) { return !file.folder.empty() && IsRegularFile(file.BackupPath()); }

void RestoreFile(RunContext& run, const ActivationFile& file) {
    if (!HasBackup(file)) return;  // never backed up: MX did not have it, or no run found it
    const std::string description =
        "restore " + file.file + " from " + file.backupName + " in folder " + file.folder;
    const DWORD error = run.effects.Copy(file.BackupPath(), file.Path(), false);
    if (error == 0) {
        ReportOk(run, description);
    } else {
        ReportError(run, description + " failed " + SystemReason(error));
    }
}

void RestoreSetting(RunContext& run, const ActivationSetting& setting, const std::string& backup) {
    const std::string& ini = run.state.MxIniPath;
    if (const auto value = ReadIniValue(backup, setting.section, setting.key)) {
        const std::string text = setting.Name() + " back to " + *value;
        if (run.effects.WriteSetting(setting.section, setting.key, value->c_str(), ini)) {
            ReportOk(run, "set " + text);
        } else {
            ReportError(run, "Unable to set " + text);
        }
    } else if (run.effects.WriteSetting(setting.section, setting.key, nullptr, ini)) {
        ReportOk(run, "remove " + setting.Name() + ", which mosswin.ini_cvcust does not have");
    } else {
        ReportError(run, "Unable to remove " + setting.Name());
    }
}

void RestoreSettings(RunContext& run, const ActivationFile& profile) {
    if (!HasBackup(profile)) {
        ReportError(run, "can't restore the mosswin.ini settings: there is no backup " + profile.backupName +
                             " in folder " + profile.folder);
        return;
    }
    for (const ActivationSetting& setting : ActivationSettings(run.state, run.payloadFolder)) {
        // Without an MXChange section no run wrote there; none is created now.
        if (setting.inChangeSection && run.state.ChangeSection.empty()) continue;
        RestoreSetting(run, setting, profile.BackupPath());
    }
}

}  // namespace

RestoreResult RestoreMxFromBackups(const InstallationState& state, const std::string& payloadFolder,
                                   Platform& platform, std::ostream* echo) {
    const std::vector<ActivationFile> files = ActivationFiles(state, payloadFolder);
    RestoreResult result;
    bool anyBackup = HasBackup(files[kMosswinIni]);
    for (const ActivationFileIndex index : kRestoredFiles) anyBackup = anyBackup || HasBackup(files[index]);
    if (!anyBackup) {
        result.nothingToRestore = true;
        return result;
    }

    DiskEffects disk;
    RunContext run{state, payloadFolder, platform, disk, echo};
    result.completed = RunWithLog(
        run, "RestoreMxFromBackups", [&] { return RestoreLogHeader(state, platform); },
        [&] {
            for (const ActivationFileIndex index : kRestoredFiles) RestoreFile(run, files[index]);
            RestoreSettings(run, files[kMosswinIni]);
        },
        [] {});
    result.errorsEncountered = run.errorsEncountered;
    return result;
}
