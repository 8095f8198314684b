#include "activation/profile_settings_group.h"

#include "probe/system_error.h"

namespace {

// The change for a setting that the run writes: "set <name> to <value>".
SettingChange Written(const ActivationSetting& setting, const std::string& value) {
    const std::string text = setting.Name() + " to " + value;
    return {setting.section, setting.key, value, "set " + text, "Unable to set " + text};
}

// The entry of a setting the run does not write: an error with no change.
SettingChange NotWritten(const std::string& failed) { return {{}, {}, std::nullopt, {}, failed}; }

std::optional<SettingChange> ChangeFor(RunContext& run, const ActivationSetting& setting) {
    switch (setting.kind) {
        case SettingKind::kAlwaysWritten:
            // Written even when the payload lacks the folder: MX only reads it later.
            return Written(setting, *setting.value);
        case SettingKind::kAustroads:
            if (setting.value) return Written(setting, *setting.value);
            return NotWritten("Unable to set " + setting.Name() + " - can't find the Austroads folder.");
        case SettingKind::kPayloadPath:
            if (run.effects.Exists(*setting.value)) return Written(setting, *setting.value);
            return NotWritten("Unable to set " + setting.Name() + setting.missingText + *setting.value);
        case SettingKind::kDrawingTemplate:
            // No template anywhere is not an error: the setting keeps its value.
            if (setting.value) return Written(setting, *setting.value);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void ApplySettingChanges(RunContext& run, const std::vector<SettingChange>& changes) {
    run.effects.BeginSettings(run.plan.iniPath);
    std::vector<bool> written;
    for (const SettingChange& change : changes) {
        written.push_back(!change.key.empty() &&
                          run.effects.WriteSetting(change.section, change.key,
                                                   change.value ? change.value->c_str() : nullptr));
    }
    const DWORD commit = run.effects.CommitSettings();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (!written[i]) {
            ReportError(run, changes[i].failed);
        } else if (commit != 0) {
            ReportError(run, changes[i].failed + " - mosswin.ini was not replaced " + SystemReason(commit));
        } else {
            ReportOk(run, changes[i].done);
        }
    }
}

void SetProfileSettings(RunContext& run) {
    std::vector<SettingChange> changes;
    for (const ActivationSetting& setting : run.plan.settings) {
        if (auto change = ChangeFor(run, setting)) changes.push_back(std::move(*change));
    }
    ApplySettingChanges(run, changes);
    // One entry for the whole group; the section is not created. The space
    // before the colon is the entry's own, as logs have always read.
    if (!run.plan.hasChangeSection) {
        ReportError(run, "There is no MXChange section to update in the file : " + run.plan.iniPath);
    }
}
