#pragma once
// Showing a file to the user in Notepad.

#include "probe/platform.h"

#include <string>

// "Notepad.exe " followed by the quoted path: the command line that shows a file.
std::string NotepadCommandLine(const std::string& path);

// Shows `path` in Notepad and returns when Notepad has ended. Notepad is started
// from the system folder only, never from the program's or the current folder;
// when the system folder is unknown, nothing is started.
void ShowInNotepad(Platform& platform, const std::string& path);
