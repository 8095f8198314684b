#include "activation/activation_plan.h"

#include "activation/payload_paths.h"
#include "probe/file_probes.h"
#include "probe/paths.h"

namespace {

constexpr const char* kMetricLocations = "METRIC LOCATIONS";

std::string Join(const std::string& folder, const std::string& name) {
    return name.empty() ? std::string() : JoinFolder(folder, "\\" + name);
}

std::string WithEdition(const std::string& literal, const std::string& edition) {
    const auto mark = literal.find('%');
    return mark == std::string::npos ? literal : literal.substr(0, mark) + edition + literal.substr(mark + 1);
}

std::optional<std::string> AustroadsFolder(const std::string& mxFolder) {
    // The first wins when both exist; the second is probed only when it does not.
    for (const char* literal : {"\\AU_styles\\Austroads", "\\AU_styles\\Austroads 7th Edition 1989"}) {
        const std::string folder = JoinFolder(mxFolder, literal);
        if (FileExists(folder)) return folder;
    }
    return std::nullopt;
}

std::optional<std::string> DrawingTemplate(const std::string& edition) {
    std::optional<std::string> found;
    for (const std::string& probe : {FirstTemplateProbe(edition), SecondTemplateProbe(edition)}) {
        if (FileExists(probe)) found = probe;
    }
    return found;
}

}  // namespace

std::string ActivationFile::Path() const { return Join(folder, file); }
std::string ActivationFile::BackupPath() const { return Join(folder, backupName); }
std::string ActivationFile::SourcePath() const { return Join(sourceFolder, file); }

std::vector<ActivationFile> ActivationFiles(const InstallationState& state, const std::string& payloadFolder) {
    const std::string& edition = state.SelectedVersion;
    const std::string styles = PayloadPath(payloadFolder, "\\CVN_Styles\\" + edition);
    const std::string defaults = PayloadPath(payloadFolder, "\\MX_sys\\" + edition);
    const std::string menuFolder = JoinFolder(state.MxFolder, "\\MXChangeAutoCAD");
    const std::string bitmapFolder = JoinFolder(state.MxFolder, "\\Bitmaps");
    const std::string bitmapSource = PayloadPath(payloadFolder, "\\MXChange\\Bitmaps");
    return {
        {state.PublicStylesFolder, "Public Styles", "MXRoad.pss", "MXRoad_original.pss", styles},
        {state.PublicStylesFolder, "Public Styles", "MXRoad.fns", "MXRoad_original.fns", styles},
        {state.MossSysFolder, "MossSys", "defmods.txt", "defmods_original.txt", defaults},
        {state.WindowsFolder, "Windows", "mosswin.ini", "mosswin.ini_cvcust", ""},
        {menuFolder, "MX", "mxacchange16.mnu", "mxacchange16_original.mnu",
         PayloadPath(payloadFolder, "\\MXChange\\Menu")},
        {menuFolder, "MX", "mxacchange16.mns", "mxacchange16_original.mns", ""},
        {menuFolder, "MX", "mxacchange16.mnr", "mxacchange16_original.mnr", ""},
        {menuFolder, "MX", "mxacchange16.mnc", "mxacchange16_original.mnc", ""},
        // MX ships no such bitmaps, so there is nothing of MX's own to back up.
        {bitmapFolder, "MX", "Cvr_mx_16.bmp", "", bitmapSource},
        {bitmapFolder, "MX", "Cvs_mx_16.bmp", "", bitmapSource},
    };
}

std::string ActivationSetting::Name() const { return "mosswin.ini [" + section + "]" + key; }

std::vector<ActivationSetting> ActivationSettings(const InstallationState& state, const std::string& payloadFolder) {
    const std::string& edition = state.SelectedVersion;
    const std::string& change = state.ChangeSection;
    const auto payload = [&](const char* literal) { return PayloadPath(payloadFolder, WithEdition(literal, edition)); };
    constexpr const char* kFileMissing = " - File does not exist: ";
    return {
        {kMetricLocations, "PrivateMacros", SettingKind::kAlwaysWritten, false, payload("\\CVN_macros\\%"), ""},
        {kMetricLocations, "PrivateStyles", SettingKind::kAlwaysWritten, false, payload("\\CVN_styles\\%"), ""},
        {kMetricLocations, "ProjectStyles", SettingKind::kAustroads, false, AustroadsFolder(state.MxFolder), ""},
        {change, "MODELTABLE", SettingKind::kPayloadPath, true, payload("\\MXChange\\CVN_Tables\\CVN_%.mbl"),
         kFileMissing},
        {change, "table", SettingKind::kPayloadPath, true, payload("\\MXChange\\CVN_Tables\\CVN_% Survey.tbl"),
         kFileMissing},
        {change, "OUT_TABLE", SettingKind::kPayloadPath, true, payload("\\MXChange\\CVN_Tables\\CVN_% Export.tbo"),
         kFileMissing},
        {change, "SUPPORT", SettingKind::kPayloadPath, true, payload("\\MXChange\\Support"),
         " - Folder does not exist: "},
        {change, "DWGTEMPLATE", SettingKind::kDrawingTemplate, true, DrawingTemplate(edition), ""},
    };
}

std::string FirstTemplateProbe(const std::string& edition) {
    return "C:\\Apps\\CV_ACAD\\templates\\" + edition + "\\CV_ALL_BLOCKS.DWT";
}

std::string SecondTemplateProbe(const std::string& edition) {
    return "C:\\Program Files\\CV_ACAD\\templates\\" + edition + "\\CV_ALL_BLOCKS.DWT";
}
