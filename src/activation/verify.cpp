/*
 * Compares the workstation with a freshly made activation plan and changes nothing. In order, it
 * checks the installed files, the settings, the backups, the half-made copies left by a run that
 * ended early, and the per-user VirtualStore copies. Every check writes its lines through one
 * Report, which counts only the "Differs" lines. That count is the result of VerifyActivation. The
 * checks read the files through the probes directly, never through a run's effects.
 */
#include "activation/verify.h"

#include "activation/activation_plan.h"
#include "probe/file_probes.h"
#include "probe/paths.h"
#include "probe/profile_file.h"
#include "probe/virtual_store.h"
#include "probe/whole_file_copies.h"

#include <vector>

namespace {

// Lines of a verification, and the count of items that differ.
class Report {
public:
    // Holds a reference to `out`, so the output must outlive the report.
    explicit Report(const TextOutput& out) : out_(out) {}
    void Same(const std::string& item) { out_.Line("OK: " + item); }
    void Differs(const std::string& item) {
        out_.Line("Differs: " + item);
        ++differences_;
    }
    // "Not checked" lines are printed but never counted as differences.
    void NotChecked(const std::string& item) { out_.Line("Not checked: " + item); }
    int Differences() const { return differences_; }

private:
    const TextOutput& out_;
    int differences_ = 0;
};

void CheckInstalledFile(Report& report, const ActivationFile& file) {
    const std::string place = file.file + " in " + file.folder;
    // The first condition that fails decides the single line for the file: unknown folder, then
    // missing payload copy, then missing live file, then content that differs.
    if (file.folder.empty()) {
        report.Differs(file.file + ": the " + file.folderName + " folder is unknown");
    } else if (!IsRegularFile(file.SourcePath())) {
        report.Differs(place + ": the payload has no " + file.SourcePath());
    } else if (!IsRegularFile(file.Path())) {
        report.Differs(place + " is missing");
    } else if (!SameFileContent(file.Path(), file.SourcePath())) {
        report.Differs(place + " is not the copy from " + file.sourceFolder);
    } else {
        report.Same(place + " is the copy from " + file.sourceFolder);
    }
}

// The backup holds MX's own file, as only a backup can: one that holds the
// customisation would let a restore put the customisation back.
bool BackupHoldsCustomisation(const ActivationPlan& plan, const ActivationFile& file) {
    // Compares addresses, so it works only because `file` refers to a member of `plan`.
    // mosswin.ini is judged by what it names; every other file is judged by whether it is the
    // customisation's copy.
    if (&file == &plan.profile) return ProfileNamesCustomisation(plan, file.BackupPath());
    return HoldsCustomisationCopy(file, file.BackupPath());
}

void CheckBackup(Report& report, const ActivationPlan& plan, const ActivationFile& file) {
    // Only files a run found are backed up: no live file, no backup to expect.
    if (file.folder.empty() || !FileExists(file.Path())) return;
    const std::string place = file.backupName + " in " + file.folder;
    if (IsRegularFile(file.BackupPath())) {
        if (BackupHoldsCustomisation(plan, file)) {
            report.Differs("backup " + place + " holds the customisation, not MX's own " + file.file);
        } else {
            report.Same("backup " + place);
        }
    } else if (FileExists(file.BackupPath())) {
        report.Differs(place + " is a folder, not a backup of " + file.file);
    } else if (FileExists(file.AddedMarkPath())) {
        // With no backup, a mark beside the file says the customisation added it, and that counts
        // as correct.
        report.Same(file.file + " in " + file.folder + " was added by the customisation: MX had none to back up");
    } else {
        report.Differs("no backup " + place);
    }
}

// What a run or restore ended before it finished left half-made: never a
// finished file, and removed by the next activation or restore.
void CheckLeftovers(Report& report, const ActivationPlan& plan) {
    // Both the live path and the backup path of each file in a known folder are checked for a
    // partial copy beside them.
    std::vector<std::string> places;
    for (const ActivationFile* file : plan.Files()) {
        if (file->folder.empty()) continue;
        places.push_back(file->Path());
        if (!file->backupName.empty()) places.push_back(file->BackupPath());
    }
    for (const std::string& place : places) {
        const std::string partial = PartialCopyPath(place);
        if (FileExists(partial)) {
            report.Differs("an ended run left " + FileNameOf(partial) + " in " + FolderOf(partial) +
                           ": the next activation or restore removes it");
        }
    }
}

void CheckSetting(Report& report, const ActivationPlan& plan, const ActivationSetting& setting) {
    const std::string& iniPath = plan.iniPath;
    if (!setting.value) {
        // A setting with no value is one the plan found nothing to write for. Only the drawing
        // template can be left unset without a difference, and only when no template of the other
        // edition stays named.
        if (setting.kind != SettingKind::kDrawingTemplate) {
            report.Differs(setting.Name() + ": can't find the Austroads folder");
        } else if (const auto left = OtherEditionsTemplateLeft(plan, iniPath)) {
            // The run leaves it, and MX would mix the two editions.
            report.Differs(OtherEditionsTemplateText(plan, *left));
        } else {
            report.NotChecked(setting.Name() + ": no drawing template exists");
        }
        return;
    }
    const std::string& expected = *setting.value;
    // A payload path is checked on disk first, since matching an absent file would still leave MX
    // broken.
    if (setting.kind == SettingKind::kPayloadPath && !FileExists(expected)) {
        report.Differs(setting.Name() + ": the payload has no " + expected);
        return;
    }
    const auto actual = ReadIniValue(iniPath, setting.section, setting.key);
    // `actual` is optional, and an unset key never equals the expected value. For example, an
    // absent key gives "<name> is not set, not <expected>".
    if (actual == expected) {
        report.Same(setting.Name() + " is " + expected);
    } else {
        report.Differs(setting.Name() + " is " + (actual ? "\"" + *actual + "\"" : "not set") + ", not " + expected);
    }
}

void CheckSettings(Report& report, const ActivationPlan& plan) {
    for (const ActivationSetting& setting : plan.settings) CheckSetting(report, plan, setting);
    // A missing MXChange section counts as one more difference, beyond those of the settings.
    if (!plan.hasChangeSection) report.Differs("there is no MXChange section in " + plan.iniPath);
}

void CheckVirtualStores(Report& report, const InstallationState& state, Platform& platform) {
    const std::vector<std::string> copies = EveryVirtualStoreProfilePath(state, platform);
    // With no paths, the loop below adds nothing, so this leaves the count unchanged.
    if (copies.empty()) {
        report.NotChecked("the users' VirtualStore: no user has a local application-data folder");
    }
    for (const std::string& copy : copies) {
        if (FileExists(copy)) {
            report.Differs(VirtualStoreWarning(state, copy));
        } else {
            report.Same("no per-user copy of mosswin.ini in " + FolderOf(copy));
        }
    }
}

}  // namespace

int VerifyActivation(const InstallationState& state, const std::string& payloadFolder, Platform& platform,
                     const TextOutput& out) {
    Report report(out);
    // The expected values are those a run would write now, from the current state and payload, not
    // those a past run wrote.
    const ActivationPlan plan = PlanActivation(state, payloadFolder);
    // Only files with a source folder are installed, and only those with a backup name are backed
    // up. One file can be checked in both loops.
    for (const ActivationFile* file : plan.Files()) {
        if (!file->sourceFolder.empty()) CheckInstalledFile(report, *file);
    }
    CheckSettings(report, plan);
    for (const ActivationFile* file : plan.Files()) {
        if (!file->backupName.empty()) CheckBackup(report, plan, *file);
    }
    CheckLeftovers(report, plan);
    CheckVirtualStores(report, state, platform);
    return report.Differences();
}
