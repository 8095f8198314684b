#include "activation/file_actions.h"

#include "activation/file_copy.h"
#include "probe/file_probes.h"
#include "probe/paths.h"

namespace {

enum class FileActionKind { kBackup, kInstall };

struct FileAction {
    FileActionKind kind;
    std::string InstallationState::*folder;  // the live file's folder
    const char* folderName;                  // how the entries call that folder when it is unknown
    const char* editionFolder;               // below the payload, followed by the edition code
    const char* file;
    const char* backupName;
};

// In the order the run performs them: each backup before the copy that replaces
// the same file.
constexpr FileAction kFileActions[] = {
    {FileActionKind::kBackup, &InstallationState::PublicStylesFolder, "Public Styles", "", "MXRoad.pss",
     "MXRoad_original.pss"},
    {FileActionKind::kBackup, &InstallationState::PublicStylesFolder, "Public Styles", "", "MXRoad.fns",
     "MXRoad_original.fns"},
    {FileActionKind::kInstall, &InstallationState::PublicStylesFolder, "Public Styles", "\\CVN_Styles\\",
     "MXRoad.pss", "MXRoad_original.pss"},
    {FileActionKind::kInstall, &InstallationState::PublicStylesFolder, "Public Styles", "\\CVN_Styles\\",
     "MXRoad.fns", "MXRoad_original.fns"},
    {FileActionKind::kBackup, &InstallationState::MossSysFolder, "MossSys", "", "defmods.txt",
     "defmods_original.txt"},
    {FileActionKind::kInstall, &InstallationState::MossSysFolder, "MossSys", "\\MX_sys\\", "defmods.txt",
     "defmods_original.txt"},
    {FileActionKind::kBackup, &InstallationState::WindowsFolder, "Windows", "", "mosswin.ini",
     "mosswin.ini_cvcust"},
};

std::string UnknownFolder(const FileAction& action) {
    return std::string(" - the ") + action.folderName + " folder is unknown";
}

void BackUp(RunContext& run, const FileAction& action) {
    const std::string& folder = run.state.*action.folder;
    const std::string file = action.file;
    if (folder.empty()) {
        ReportError(run, "backing up " + file + " to " + action.backupName + UnknownFolder(action));
        return;
    }
    if (BackUpFile(run, folder, file, action.backupName) == BackupOutcome::kLiveMissing) {
        ReportError(run, "file " + file + " does not exist in " + folder);
    }
}

void Install(RunContext& run, const FileAction& action) {
    const std::string& folder = run.state.*action.folder;
    const std::string file = action.file;
    const std::string editionFolder = FromPayload(run, action.editionFolder + run.state.SelectedVersion);
    if (folder.empty()) {
        ReportError(run, "copy " + file + " from " + editionFolder + UnknownFolder(action));
        return;
    }
    const std::string source = JoinFolder(editionFolder, "\\" + file);
    if (!FileExists(source)) {
        ReportError(run, "file to copy, " + file + " does not exist in " + editionFolder);
        return;
    }
    InstallFile(run, source, folder + "\\" + file, folder + "\\" + action.backupName,
                "copy " + file + " from " + editionFolder + " to " + folder);
}

}  // namespace

void BackUpAndReplaceMxFiles(RunContext& run) {
    for (const FileAction& action : kFileActions) {
        if (action.kind == FileActionKind::kBackup) {
            BackUp(run, action);
        } else {
            Install(run, action);
        }
    }
}
