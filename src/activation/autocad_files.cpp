/*
 * Installs MX's AutoCAD menu and the two toolbar bitmaps from the list ActivationFiles builds,
 * addressed by index constants. The menu is handled only when MX's folder is known and the menu
 * folder exists: the files from kMenuMnu to kMenuMnc are backed up, then only the .mnu is replaced
 * from the payload. Each bitmap is checked and copied on its own, so a skipped menu does not stop
 * them. Each failed check writes one error entry and skips just that action.
 */
#include "activation/autocad_files.h"

#include "activation/activation_plan.h"
#include "activation/file_copy.h"

namespace {

constexpr const char* kMxFolderUnknown = " - the MX folder is unknown";

void InstallMenuFile(RunContext& run, const ActivationFile& menu) {
    // The payload copy is checked first so a missing source gets its own message rather than a
    // system reason from the copy.
    if (!run.effects.Exists(menu.SourcePath())) {
        ReportError(run, "Can't update the AutoCAD mnu file - File does not exist: " + menu.SourcePath());
        return;
    }
    // InstallFile leaves an existing menu alone when no backup file lies beside it, so a failed
    // backup above loses nothing of MX's.
    InstallFile(run, menu.SourcePath(), menu.Path(), menu.BackupPath(),
                "update the AutoCAD mnu file - copy " + menu.file + " from " + menu.sourceFolder + " to " +
                    menu.folder);
}

void UpdateMenu(RunContext& run, const std::vector<ActivationFile>& files) {
    // Checked before the folder test so an unknown MX folder gets its own message instead of the
    // folder-missing one.
    if (run.state.MxFolder.empty()) {
        ReportError(run, std::string("Can't update the AutoCAD mnu file") + kMxFolderUnknown);
        return;
    }
    const std::string& menuFolder = files[kMenuMnu].folder;
    if (!run.effects.Exists(menuFolder)) {
        ReportError(run, "Can't update the AutoCAD mnu file - Folder does not exist: " + menuFolder);
        return;
    }
    // A missing menu file has nothing to lose: BackUpFile writes nothing then.
    for (std::size_t menu = kMenuMnu; menu <= kMenuMnc; ++menu) BackUpFile(run, files[menu]);
    // Only the .mnu is replaced; the other menu files were only backed up.
    InstallMenuFile(run, files[kMenuMnu]);
}

void AddToolbarBitmap(RunContext& run, const ActivationFile& bitmap) {
    if (run.state.MxFolder.empty()) {
        ReportError(run, "Can't update the toolbar bitmap " + bitmap.file + kMxFolderUnknown);
        return;
    }
    if (!run.effects.Exists(bitmap.SourcePath())) {
        ReportError(run, "Can't update the toolbar bitmap - File does not exist: " + bitmap.SourcePath());
        return;
    }
    InstallFile(run, bitmap.SourcePath(), bitmap.Path(), bitmap.BackupPath(),
                "add new toolbar bitmaps - copy " + bitmap.file + " from " + bitmap.sourceFolder + " to " +
                    bitmap.folder);
}

}  // namespace

void InstallAutoCadFiles(RunContext& run) {
    const std::vector<ActivationFile> files = ActivationFiles(run.state, run.payloadFolder);
    UpdateMenu(run, files);
    // Each bitmap is attempted whatever happened to the menu.
    AddToolbarBitmap(run, files[kToolbarCvr]);
    AddToolbarBitmap(run, files[kToolbarCvs]);
}
