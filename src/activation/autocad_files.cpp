#include "activation/autocad_files.h"

#include "activation/file_copy.h"
#include "probe/file_probes.h"
#include "probe/paths.h"

namespace {

constexpr const char* kMxFolderUnknown = " - the MX folder is unknown";
constexpr const char* kMenuExtensions[] = {".mnu", ".mns", ".mnr", ".mnc"};

void BackUpMenuFiles(RunContext& run, const std::string& menuFolder) {
    for (const char* extension : kMenuExtensions) {
        // A missing menu file has nothing to lose: BackUpFile writes nothing then.
        BackUpFile(run, menuFolder, std::string("mxacchange16") + extension,
                   std::string("mxacchange16_original") + extension);
    }
}

void InstallMenuFile(RunContext& run, const std::string& menuFolder) {
    const std::string sourceFolder = FromPayload(run, "\\MXChange\\Menu");
    const std::string source = JoinFolder(sourceFolder, "\\mxacchange16.mnu");
    if (!FileExists(source)) {
        ReportError(run, "Can't update the AutoCAD mnu file - File does not exist: " + source);
        return;
    }
    InstallFile(run, source, menuFolder + "\\mxacchange16.mnu", menuFolder + "\\mxacchange16_original.mnu",
                "update the AutoCAD mnu file - copy mxacchange16.mnu from " + sourceFolder + " to " + menuFolder);
}

void UpdateMenu(RunContext& run) {
    if (run.state.MxFolder.empty()) {
        ReportError(run, std::string("Can't update the AutoCAD mnu file") + kMxFolderUnknown);
        return;
    }
    const std::string menuFolder = run.state.MxFolder + "\\MXChangeAutoCAD";
    if (!FileExists(menuFolder)) {
        ReportError(run, "Can't update the AutoCAD mnu file - Folder does not exist: " + menuFolder);
        return;
    }
    BackUpMenuFiles(run, menuFolder);
    InstallMenuFile(run, menuFolder);
}

void AddToolbarBitmap(RunContext& run, const std::string& file) {
    if (run.state.MxFolder.empty()) {
        ReportError(run, "Can't update the toolbar bitmap " + file + kMxFolderUnknown);
        return;
    }
    const std::string sourceFolder = FromPayload(run, "\\MXChange\\Bitmaps");
    const std::string source = JoinFolder(sourceFolder, "\\" + file);
    if (!FileExists(source)) {
        ReportError(run, "Can't update the toolbar bitmap - File does not exist: " + source);
        return;
    }
    const std::string bitmapFolder = run.state.MxFolder + "\\Bitmaps";
    // MX ships no such bitmaps, so there is nothing of MX's own to back up.
    InstallFile(run, source, bitmapFolder + "\\" + file, "",
                "add new toolbar bitmaps - copy " + file + " from " + sourceFolder + " to " + bitmapFolder);
}

}  // namespace

void InstallAutoCadFiles(RunContext& run) {
    UpdateMenu(run);
    AddToolbarBitmap(run, "Cvr_mx_16.bmp");
    AddToolbarBitmap(run, "Cvs_mx_16.bmp");
}
