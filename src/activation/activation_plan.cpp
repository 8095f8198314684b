/*
 * Builds the ActivationPlan for the selected edition from the InstallationState and the payload
 * folder. The plan lists MX's files to back up and replace, the files to add, and the mosswin.ini
 * settings with their values. PlanActivation fills the plan once. The other functions take the
 * finished plan to check it before a run (the program folder's code page, path lengths), to tell
 * whether a live file or a profile already holds the customisation, and to find a drawing template
 * of the other edition left in the profile. Settings in the change section are planned only when
 * the state names that section.
 */
#include "activation/activation_plan.h"

#include "activation/actions_log.h"
#include "activation/payload_paths.h"
#include "probe/discovery.h"
#include "probe/file_probes.h"
#include "probe/paths.h"
#include "probe/profile_file.h"
#include "probe/system_folders.h"
#include "probe/text.h"
#include "probe/whole_file_copies.h"

#include <algorithm>

namespace {

constexpr const char* kMetricLocations = "METRIC LOCATIONS";
// Both editions are listed so that each replaced file can be compared with either edition's copy,
// not only the selected one's.
constexpr const char* kEditions[] = {kEditionDiri02, kEditionVuzo04};

// An empty name gives an empty path, so a file without a backup name has an empty BackupPath
// rather than the folder's own path.
std::string Join(const std::string& folder, const std::string& name) {
    return name.empty() ? std::string() : JoinFolder(folder, "\\" + name);
}

// `literal` with its "%" standing for the edition.
std::string WithEdition(const std::string& literal, const std::string& edition) {
    // Only the first "%" is replaced, and a literal without one comes back unchanged;
    // "\\CVN_Styles\\%" with edition E gives "\\CVN_Styles\\E".
    const auto mark = literal.find('%');
    return mark == std::string::npos ? literal : literal.substr(0, mark) + edition + literal.substr(mark + 1);
}

std::optional<std::string> AustroadsFolder(const std::string& mxFolder) {
    // The first wins when both exist; the second is probed only when it does not.
    for (const char* literal : {"\\AU_styles\\Austroads", "\\AU_styles\\Austroads 7th Edition 1989"}) {
        const std::string folder = JoinFolder(mxFolder, literal);
        // When neither folder exists the result is nullopt, and the ProjectStyles setting then has
        // no value.
        if (FileExists(folder)) return folder;
    }
    return std::nullopt;
}

std::optional<std::string> DrawingTemplate(const std::string& edition) {
    std::optional<std::string> found;
    for (const std::string& probe : {FirstTemplateProbe(edition), SecondTemplateProbe(edition)}) {
        // Both probes are checked and the later one found wins, unlike AustroadsFolder: when both
        // templates exist, the second probe's path is kept.
        if (FileExists(probe)) found = probe;
    }
    return found;
}

// A file of MX's that the edition's copy from `payloadLiteral` (with "%" for
// the edition) replaces; its backup is `backupName`.
ActivationFile ReplacedFile(const std::string& folder, const char* folderName, const std::string& file,
                            const std::string& backupName, const std::string& payloadFolder,
                            const std::string& payloadLiteral, const std::string& edition) {
    // The source is this edition's payload folder; customisationCopies is filled below with every
    // edition's copy.
    ActivationFile replaced{folder, folderName, file, backupName,
                            PayloadPath(payloadFolder, WithEdition(payloadLiteral, edition)), {}};
    // Duplicates are dropped: a literal without "%", such as "\\MXChange\\Menu", gives the same
    // path for both editions, so that file keeps a single copy.
    for (const char* either : kEditions) {
        const std::string copy = PayloadPath(payloadFolder, WithEdition(payloadLiteral, either)) + "\\" + file;
        auto& copies = replaced.customisationCopies;
        if (std::find(copies.begin(), copies.end(), copy) == copies.end()) copies.push_back(copy);
    }
    return replaced;
}

std::vector<ActivationSetting> Settings(const InstallationState& state, const std::string& payloadFolder) {
    const std::string& edition = state.SelectedVersion;
    const auto payload = [&](const char* literal) { return PayloadPath(payloadFolder, WithEdition(literal, edition)); };
    std::vector<ActivationSetting> settings = {
        {kMetricLocations, "PrivateMacros", SettingKind::kAlwaysWritten, payload("\\CVN_macros\\%"), ""},
        {kMetricLocations, "PrivateStyles", SettingKind::kAlwaysWritten, payload("\\CVN_styles\\%"), ""},
        {kMetricLocations, "ProjectStyles", SettingKind::kAustroads, AustroadsFolder(state.MxFolder), ""},
    };
    const std::string& change = state.ChangeSection;
    // Without a change section only the three METRIC LOCATIONS settings are planned, so later code
    // that reads plan.settings sees three entries instead of eight.
    if (change.empty()) return settings;
    // The suffix of the message about a missing payload file; SUPPORT, a folder, has its own
    // wording.
    constexpr const char* kFileMissing = " - File does not exist: ";
    settings.insert(settings.end(), {
        {change, "MODELTABLE", SettingKind::kPayloadPath, payload("\\MXChange\\CVN_Tables\\CVN_%.mbl"), kFileMissing},
        {change, "table", SettingKind::kPayloadPath, payload("\\MXChange\\CVN_Tables\\CVN_% Survey.tbl"), kFileMissing},
        {change, "OUT_TABLE", SettingKind::kPayloadPath, payload("\\MXChange\\CVN_Tables\\CVN_% Export.tbo"),
         kFileMissing},
        {change, "SUPPORT", SettingKind::kPayloadPath, payload("\\MXChange\\Support"), " - Folder does not exist: "},
        {change, "DWGTEMPLATE", SettingKind::kDrawingTemplate, DrawingTemplate(edition), ""},
    });
    return settings;
}

}  // namespace

std::string ActivationFile::Path() const { return Join(folder, file); }
std::string ActivationFile::BackupPath() const { return Join(folder, backupName); }
std::string ActivationFile::SourcePath() const { return Join(sourceFolder, file); }
// The mark's name is the file's name plus ".cvadded", in the file's own folder.
std::string ActivationFile::AddedMarkPath() const { return Join(folder, file + ".cvadded"); }

// The key follows the bracketed section with no space, as in "mosswin.ini [METRIC
// LOCATIONS]PrivateMacros".
std::string ActivationSetting::Name() const { return "mosswin.ini [" + section + "]" + key; }

// The order is the two style files, defmods, the profile, the four menu files and the two bitmaps.
// The pointers point into this plan, so they are valid only while the plan lives and is not moved.
std::vector<const ActivationFile*> ActivationPlan::Files() const {
    std::vector<const ActivationFile*> files = {&stylesPss, &stylesFns, &defaults, &profile};
    for (const ActivationFile& menu : menuFiles) files.push_back(&menu);
    for (const ActivationFile& bitmap : toolbarBitmaps) files.push_back(&bitmap);
    return files;
}

ActivationPlan PlanActivation(const InstallationState& state, const std::string& payloadFolder) {
    const std::string& edition = state.SelectedVersion;
    const std::string& styles = state.PublicStylesFolder;
    const std::string menuFolder = JoinFolder(state.MxFolder, "\\MXChangeAutoCAD");
    const std::string bitmapFolder = JoinFolder(state.MxFolder, "\\Bitmaps");
    ActivationPlan plan;
    plan.edition = edition;
    plan.payloadFolder = payloadFolder;
    plan.iniPath = state.MxIniPath;
    plan.stylesPss = ReplacedFile(styles, "Public Styles", "MXRoad.pss", "MXRoad_original.pss", payloadFolder,
                                  "\\CVN_Styles\\%", edition);
    plan.stylesFns = ReplacedFile(styles, "Public Styles", "MXRoad.fns", "MXRoad_original.fns", payloadFolder,
                                  "\\CVN_Styles\\%", edition);
    plan.defaults = ReplacedFile(state.MossSysFolder, "MossSys", "defmods.txt", "defmods_original.txt", payloadFolder,
                                 "\\MX_sys\\%", edition);
    // The profile has no source folder and no copies: it is backed up and has settings written
    // into it, but no payload file replaces it.
    plan.profile = {state.WindowsFolder, "Windows", "mosswin.ini", "mosswin.ini_cvcust", "", {}};
    plan.menuFiles = {
        ReplacedFile(menuFolder, "MX", "mxacchange16.mnu", "mxacchange16_original.mnu", payloadFolder,
                     "\\MXChange\\Menu", edition),
        ActivationFile{menuFolder, "MX", "mxacchange16.mns", "mxacchange16_original.mns", "", {}},
        ActivationFile{menuFolder, "MX", "mxacchange16.mnr", "mxacchange16_original.mnr", "", {}},
        ActivationFile{menuFolder, "MX", "mxacchange16.mnc", "mxacchange16_original.mnc", "", {}},
    };
    // MX ships no such bitmaps, so there is nothing of MX's own to back up.
    plan.toolbarBitmaps = {
        ReplacedFile(bitmapFolder, "MX", "Cvr_mx_16.bmp", "", payloadFolder, "\\MXChange\\Bitmaps", edition),
        ReplacedFile(bitmapFolder, "MX", "Cvs_mx_16.bmp", "", payloadFolder, "\\MXChange\\Bitmaps", edition),
    };
    plan.settings = Settings(state, payloadFolder);
    // A run reads this flag to tell whether the change section's five settings were planned.
    plan.hasChangeSection = !state.ChangeSection.empty();
    return plan;
}

std::string FirstTemplateProbe(const std::string& edition) {
    return "C:\\Apps\\CV_ACAD\\templates\\" + edition + "\\CV_ALL_BLOCKS.DWT";
}

std::string SecondTemplateProbe(const std::string& edition) {
    return "C:\\Program Files\\CV_ACAD\\templates\\" + edition + "\\CV_ALL_BLOCKS.DWT";
}

// Any edition other than kEditionDiri02, including an unknown string, gives kEditionDiri02.
std::string OtherEdition(const std::string& edition) {
    return edition == kEditionDiri02 ? kEditionVuzo04 : kEditionDiri02;
}

// Contents are compared, and the first match wins; a file with no copies (the profile and three of
// the menu files) always gives false.
bool HoldsCustomisationCopy(const ActivationFile& file, const std::string& path) {
    for (const std::string& copy : file.customisationCopies) {
        if (SameFileContent(path, copy)) return true;
    }
    return false;
}

bool ProfileNamesCustomisation(const ActivationPlan& plan, const std::string& path) {
    // A payload at a drive root would make every path on that drive its own.
    const std::string payload = StripTrailingBackslash(plan.payloadFolder);
    // Once its trailing backslash is stripped, a drive root such as "C:" is two characters long,
    // so the prefix test is switched off for it and only the version detection below counts.
    const bool payloadIsAFolder = payload.size() > 2;
    // The trailing backslash keeps a sibling folder such as "...\\Payload2" from matching
    // "...\\Payload"; upper-casing both sides makes the test ignore letter case.
    const std::string prefix = UpperAscii(payload + "\\");
    std::string macros, styles;
    for (const ActivationSetting& setting : plan.settings) {
        // A key that is missing reads as empty, and an empty value matches no prefix.
        const std::string value = ReadIniValue(path, setting.section, setting.key).value_or("");
        if (payloadIsAFolder && UpperAscii(value).rfind(prefix, 0) == 0) return true;
        if (std::string(setting.key) == "PrivateMacros") macros = value;
        if (std::string(setting.key) == "PrivateStyles") styles = value;
    }
    // Even when no value lies under this payload, the PrivateMacros and PrivateStyles values may
    // still name a customisation version; any answer other than "Not found" counts as named.
    return DetectActiveVersion(macros, styles) != "Not found";
}

std::optional<std::string> PathTooLong(const ActivationPlan& plan) {
    std::vector<std::string> paths = {ActionsLogPath(plan.payloadFolder), PartialCopyPath(plan.iniPath)};
    for (const ActivationFile* file : plan.Files()) {
        // Written beside themselves first: those names are longer.
        for (const std::string& written : {file->Path(), file->BackupPath()}) paths.push_back(PartialCopyPath(written));
        paths.push_back(file->AddedMarkPath());
        paths.push_back(file->SourcePath());
    }
    // A setting without a value adds an empty path, which never exceeds the limit.
    for (const ActivationSetting& setting : plan.settings) paths.push_back(setting.value.value_or(""));
    // Only the first path over the limit is reported, in the order built above: the log, the
    // profile's working copy, then each file's paths.
    for (const std::string& path : paths) {
        if (path.size() > kMaxPathLength) {
            return "Path too long (" + std::to_string(path.size()) + " characters; at most " +
                   std::to_string(kMaxPathLength) + "): " + path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProgramFolderProblem(const std::string& payloadFolder) {
    if (ProgramFolderFitsCodePage()) return std::nullopt;
    return "The program's folder " + payloadFolder +
           " has letters that the system's code page cannot spell, so MX could not read the customisation's "
           "paths. Move the folder to a path spelt in that code page.";
}

std::optional<std::string> RunPathProblem(const ActivationPlan& plan) {
    // The code-page check comes first, and path lengths are checked only when the folder's name
    // fits the code page.
    if (auto problem = ProgramFolderProblem(plan.payloadFolder)) return problem;
    return PathTooLong(plan);
}

std::optional<std::string> OtherEditionsTemplateLeft(const ActivationPlan& plan, const std::string& iniPath) {
    const auto isTemplate = [](const ActivationSetting& setting) {
        return setting.kind == SettingKind::kDrawingTemplate;
    };
    const auto setting = std::find_if(plan.settings.begin(), plan.settings.end(), isTemplate);
    // The warning applies only when a DWGTEMPLATE setting was planned (there is a change section)
    // and this edition has no template; a template that was found is written over whatever the
    // profile held.
    if (setting == plan.settings.end() || setting->value) return std::nullopt;
    const std::optional<std::string> current = ReadIniValue(iniPath, setting->section, setting->key);
    if (!current) return std::nullopt;
    const std::string other = OtherEdition(plan.edition);
    for (const std::string& probe : {FirstTemplateProbe(other), SecondTemplateProbe(other)}) {
        // The profile's value is compared, ignoring case, with both of the other edition's probe
        // paths; a match is returned as it stands in the profile.
        if (UpperAscii(*current) == UpperAscii(probe)) return current;
    }
    return std::nullopt;
}

std::string OtherEditionsTemplateText(const ActivationPlan& plan, const std::string& left) {
    // settings.back() is the DWGTEMPLATE setting only when the change section's settings were
    // planned, and they are planned whenever OtherEditionsTemplateLeft has found a template.
    const std::string& section = plan.settings.back().section;
    return "mosswin.ini [" + section + "]DWGTEMPLATE names " + OtherEdition(plan.edition) + "'s drawing template " +
           left + ": " + plan.edition + " has none (" + FirstTemplateProbe(plan.edition) + " or " +
           SecondTemplateProbe(plan.edition) + ")";
}
