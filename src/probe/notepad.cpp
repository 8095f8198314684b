#include "probe/notepad.h"

#include "probe/paths.h"
#include "probe/system_folders.h"

std::string NotepadCommandLine(const std::string& path) {
    return "Notepad.exe \"" + path + "\"";
}

void ShowInNotepad(Platform& platform, const std::string& path) {
    // Named explicitly: the search for a bare "Notepad.exe" looks in the
    // program's folder and the current folder before the system folder.
    // Without a known system folder there is no safe Notepad to start.
    const std::string systemFolder = StripTrailingBackslash(GetSystemFolder(platform));
    if (systemFolder.empty()) return;
    platform.RunAndWait(systemFolder + "\\notepad.exe", NotepadCommandLine(path));
}
