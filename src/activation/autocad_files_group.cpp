/*
 * Installs MX's AutoCAD menu and the two toolbar bitmaps, taking every path from the run's plan.
 * UpdateMenu checks MX's folder and the menu folder, backs up each of the four menu files in the
 * plan's order, then replaces only the menu from the payload. InstallFile receives the whole
 * ActivationFile, so it can mark a bitmap MX never had and let an existing file through when it
 * already holds the customisation.
 */
#include "activation/autocad_files_group.h"

#include "activation/logged_file_actions.h"

namespace {

constexpr const char* kMxFolderUnknown = " - the MX folder is unknown";

void InstallMenuFile(RunContext& run, const ActivationFile& menu) {
    if (!run.effects.Exists(menu.SourcePath())) {
        ReportError(run, "Can't update the AutoCAD mnu file - File does not exist: " + menu.SourcePath());
        return;
    }
    // Passing the ActivationFile lets InstallFile find the backup, the added mark and the
    // customisation copies itself.
    InstallFile(run, menu,
                "update the AutoCAD mnu file - copy " + menu.file + " from " + menu.sourceFolder + " to " +
                    menu.folder);
}

void UpdateMenu(RunContext& run) {
    if (run.state.MxFolder.empty()) {
        ReportError(run, std::string("Can't update the AutoCAD mnu file") + kMxFolderUnknown);
        return;
    }
    const std::string& menuFolder = run.plan.Menu().folder;
    if (!run.effects.Exists(menuFolder)) {
        ReportError(run, "Can't update the AutoCAD mnu file - Folder does not exist: " + menuFolder);
        return;
    }
    // A missing menu file has nothing to lose: BackUpFile writes nothing then.
    for (const ActivationFile& menu : run.plan.menuFiles) BackUpFile(run, menu);
    // Only the menu itself is replaced; the .mns, .mnr and .mnc were only backed up.
    InstallMenuFile(run, run.plan.Menu());
}

void AddToolbarBitmap(RunContext& run, const ActivationFile& bitmap) {
    // Checked again for each bitmap: an unknown MX folder gives three error entries, one for the
    // menu and one per bitmap.
    if (run.state.MxFolder.empty()) {
        ReportError(run, "Can't update the toolbar bitmap " + bitmap.file + kMxFolderUnknown);
        return;
    }
    if (!run.effects.Exists(bitmap.SourcePath())) {
        ReportError(run, "Can't update the toolbar bitmap - File does not exist: " + bitmap.SourcePath());
        return;
    }
    InstallFile(run, bitmap,
                "add new toolbar bitmaps - copy " + bitmap.file + " from " + bitmap.sourceFolder + " to " +
                    bitmap.folder);
}

}  // namespace

void InstallAutoCadFiles(RunContext& run) {
    UpdateMenu(run);
    // Both bitmaps are installed however the menu fared.
    for (const ActivationFile& bitmap : run.plan.toolbarBitmaps) AddToolbarBitmap(run, bitmap);
}
