#include "activation/verify.h"

#include "activation/activation_plan.h"
#include "probe/file_probes.h"
#include "probe/profile_file.h"
#include "probe/virtual_store.h"

#include <vector>

namespace {

// Lines of a verification, and the count of items that differ.
class Report {
public:
    explicit Report(std::ostream& out) : out_(out) {}
    void Same(const std::string& item) { out_ << "OK: " << item << '\n'; }
    void Differs(const std::string& item) {
        out_ << "Differs: " << item << '\n';
        ++differences_;
    }
    void NotChecked(const std::string& item) { out_ << "Not checked: " << item << '\n'; }
    int Differences() const { return differences_; }

private:
    std::ostream& out_;
    int differences_ = 0;
};

void CheckInstalledFile(Report& report, const ActivationFile& file) {
    const std::string place = file.file + " in " + file.folder;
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

void CheckBackup(Report& report, const ActivationFile& file) {
    // Only files a run found are backed up: no live file, no backup to expect.
    if (file.folder.empty() || !FileExists(file.Path())) return;
    const std::string place = file.backupName + " in " + file.folder;
    if (IsRegularFile(file.BackupPath())) {
        report.Same("backup " + place);
    } else if (FileExists(file.BackupPath())) {
        report.Differs(place + " is a folder, not a backup of " + file.file);
    } else {
        report.Differs("no backup " + place);
    }
}

void CheckSetting(Report& report, const ActivationSetting& setting, const std::string& iniPath) {
    if (!setting.value) {
        if (setting.kind == SettingKind::kDrawingTemplate) {
            report.NotChecked(setting.Name() + ": no drawing template exists");
        } else {
            report.Differs(setting.Name() + ": can't find the Austroads folder");
        }
        return;
    }
    const std::string& expected = *setting.value;
    if (setting.kind == SettingKind::kPayloadPath && !FileExists(expected)) {
        report.Differs(setting.Name() + ": the payload has no " + expected);
        return;
    }
    const auto actual = ReadIniValue(iniPath, setting.section, setting.key);
    if (actual == expected) {
        report.Same(setting.Name() + " is " + expected);
    } else {
        report.Differs(setting.Name() + " is " + (actual ? "\"" + *actual + "\"" : "not set") + ", not " + expected);
    }
}

void CheckSettings(Report& report, const InstallationState& state, const std::string& payloadFolder) {
    bool changeSectionReported = false;
    for (const ActivationSetting& setting : ActivationSettings(state, payloadFolder)) {
        if (setting.inChangeSection && state.ChangeSection.empty()) {
            if (!changeSectionReported) report.Differs("there is no MXChange section in " + state.MxIniPath);
            changeSectionReported = true;
            continue;
        }
        CheckSetting(report, setting, state.MxIniPath);
    }
}

void CheckVirtualStore(Report& report, const InstallationState& state, Platform& platform) {
    const std::string copy = VirtualStoreProfilePath(state, platform);
    if (copy.empty()) {
        report.NotChecked("the user's VirtualStore: the user has no local application-data folder");
    } else if (FileExists(copy)) {
        report.Differs(VirtualStoreWarning(state, copy));
    } else {
        report.Same("no per-user copy of mosswin.ini in " + copy.substr(0, copy.rfind('\\')));
    }
}

}  // namespace

int VerifyActivation(const InstallationState& state, const std::string& payloadFolder, Platform& platform,
                     std::ostream& out) {
    Report report(out);
    const std::vector<ActivationFile> files = ActivationFiles(state, payloadFolder);
    for (const ActivationFile& file : files) {
        if (!file.sourceFolder.empty()) CheckInstalledFile(report, file);
    }
    CheckSettings(report, state, payloadFolder);
    for (const ActivationFile& file : files) {
        if (!file.backupName.empty()) CheckBackup(report, file);
    }
    CheckVirtualStore(report, state, platform);
    out.flush();
    return report.Differences();
}
