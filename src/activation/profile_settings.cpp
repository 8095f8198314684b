#include "activation/profile_settings.h"

#include "probe/file_probes.h"
#include "probe/paths.h"

#include <windows.h>

namespace {

constexpr const char* kMetricLocations = "METRIC LOCATIONS";

// Non-zero from the profile writer is success. An unknown profile path is a
// failure: the writer would take a bare name as a file in the Windows folder.
bool WriteSetting(const RunContext& run, const std::string& section, const char* key, const std::string& value) {
    if (run.state.MxIniPath.empty()) return false;
    return ::WritePrivateProfileStringA(section.c_str(), key, value.c_str(), run.state.MxIniPath.c_str()) != 0;
}

// Writes the setting and reports "set mosswin.ini [<section>]<key> to <value>",
// or "Unable to set ..." when the writer refuses.
void SetAndReport(RunContext& run, const std::string& section, const char* key, const std::string& value) {
    const std::string setting = "mosswin.ini [" + section + "]" + key + " to " + value;
    if (WriteSetting(run, section, key, value)) {
        ReportOk(run, "set " + setting);
    } else {
        ReportError(run, "Unable to set " + setting);
    }
}

void SetEditionFolders(RunContext& run) {
    // Written even when the payload lacks the folder: MX only reads them later.
    const std::string& edition = run.state.SelectedVersion;
    SetAndReport(run, kMetricLocations, "PrivateMacros", FromPayload(run, "\\CVN_macros\\" + edition));
    SetAndReport(run, kMetricLocations, "PrivateStyles", FromPayload(run, "\\CVN_styles\\" + edition));
}

void SetProjectStyles(RunContext& run) {
    for (const char* literal : {"\\AU_styles\\Austroads", "\\AU_styles\\Austroads 7th Edition 1989"}) {
        const std::string folder = JoinFolder(run.state.MxFolder, literal);
        if (FileExists(folder)) {
            SetAndReport(run, kMetricLocations, "ProjectStyles", folder);
            return;
        }
    }
    ReportError(run, "Unable to set mosswin.ini [METRIC LOCATIONS]ProjectStyles - can't find the Austroads folder.");
}

struct TableSetting {
    const char* key;
    const char* payloadLiteral;  // below the payload; "%" stands for the edition code
    const char* missingText;
};

constexpr TableSetting kTableSettings[] = {
    {"MODELTABLE", "\\MXChange\\CVN_Tables\\CVN_%.mbl", " - File does not exist: "},
    {"table", "\\MXChange\\CVN_Tables\\CVN_% Survey.tbl", " - File does not exist: "},
    {"OUT_TABLE", "\\MXChange\\CVN_Tables\\CVN_% Export.tbo", " - File does not exist: "},
    {"SUPPORT", "\\MXChange\\Support", " - Folder does not exist: "},
};

std::string WithEdition(const std::string& literal, const std::string& edition) {
    const auto mark = literal.find('%');
    return mark == std::string::npos ? literal : literal.substr(0, mark) + edition + literal.substr(mark + 1);
}

void SetTableSetting(RunContext& run, const TableSetting& setting) {
    const std::string& section = run.state.ChangeSection;
    const std::string value = FromPayload(run, WithEdition(setting.payloadLiteral, run.state.SelectedVersion));
    if (!FileExists(value)) {
        ReportError(run, "Unable to set mosswin.ini [" + section + "]" + setting.key + setting.missingText + value);
        return;
    }
    SetAndReport(run, section, setting.key, value);
}

void SetDrawingTemplate(RunContext& run) {
    std::string drawingTemplate;
    for (const std::string& probe : {FirstTemplateProbe(run.state.SelectedVersion),
                                     SecondTemplateProbe(run.state.SelectedVersion)}) {
        if (FileExists(probe)) drawingTemplate = probe;
    }
    // No template anywhere is not an error: the setting keeps its value.
    if (!drawingTemplate.empty()) SetAndReport(run, run.state.ChangeSection, "DWGTEMPLATE", drawingTemplate);
}

void SetChangeSection(RunContext& run) {
    if (run.state.ChangeSection.empty()) {
        ReportError(run, "There is no MXChange section to update in the file : " + run.state.MxIniPath);
        return;
    }
    for (const TableSetting& setting : kTableSettings) SetTableSetting(run, setting);
    SetDrawingTemplate(run);
}

}  // namespace

std::string FirstTemplateProbe(const std::string& edition) {
    return "C:\\Apps\\CV_ACAD\\templates\\" + edition + "\\CV_ALL_BLOCKS.DWT";
}

std::string SecondTemplateProbe(const std::string& edition) {
    return "C:\\Program Files\\CV_ACAD\\templates\\" + edition + "\\CV_ALL_BLOCKS.DWT";
}

void SetProfileSettings(RunContext& run) {
    SetEditionFolders(run);
    SetProjectStyles(run);
    SetChangeSection(run);
}
