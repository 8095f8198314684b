#include "activation/profile_settings.h"

#include "activation/activation_plan.h"

namespace {

// Writes the setting and reports "set mosswin.ini [<section>]<key> to <value>",
// or "Unable to set ..." when the writer refuses.
void SetAndReport(RunContext& run, const ActivationSetting& setting, const std::string& value) {
    const std::string text = setting.Name() + " to " + value;
    if (run.effects.WriteSetting(setting.section, setting.key, value.c_str(), run.state.MxIniPath)) {
        ReportOk(run, "set " + text);
    } else {
        ReportError(run, "Unable to set " + text);
    }
}

void SetSetting(RunContext& run, const ActivationSetting& setting) {
    switch (setting.kind) {
        case SettingKind::kAlwaysWritten:
            // Written even when the payload lacks the folder: MX only reads it later.
            SetAndReport(run, setting, *setting.value);
            return;
        case SettingKind::kAustroads:
            if (setting.value) {
                SetAndReport(run, setting, *setting.value);
            } else {
                ReportError(run, "Unable to set " + setting.Name() + " - can't find the Austroads folder.");
            }
            return;
        case SettingKind::kPayloadPath:
            if (run.effects.Exists(*setting.value)) {
                SetAndReport(run, setting, *setting.value);
            } else {
                ReportError(run, "Unable to set " + setting.Name() + setting.missingText + *setting.value);
            }
            return;
        case SettingKind::kDrawingTemplate:
            // No template anywhere is not an error: the setting keeps its value.
            if (setting.value) SetAndReport(run, setting, *setting.value);
            return;
    }
}

}  // namespace

void SetProfileSettings(RunContext& run) {
    bool changeSectionReported = false;
    for (const ActivationSetting& setting : ActivationSettings(run.state, run.payloadFolder)) {
        if (setting.inChangeSection && run.state.ChangeSection.empty()) {
            // One entry for the whole group; the section is not created.
            if (!changeSectionReported) {
                ReportError(run, "There is no MXChange section to update in the file : " + run.state.MxIniPath);
                changeSectionReported = true;
            }
            continue;
        }
        SetSetting(run, setting);
    }
}
