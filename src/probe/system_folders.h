#pragma once
// Where Windows and the running program live.

#include "probe/platform.h"

#include <string>

// The Windows folder and the system folder as the services report them, or the
// empty text when the service wrote nothing usable (no NUL in 255 characters).
std::string GetWindowsFolder(Platform& platform);
std::string GetSystemFolder(Platform& platform);

// The folder that holds the running program, as the system reports it (a drive
// root keeps its "\"). The payload, the actions log and the help file are there.
std::string GetProgramFolder();

// False when the running program's path has letters that the system's ANSI
// code page cannot spell (Cyrillic or CJK letters under Windows-1252): the ANSI
// path of its folder then names another folder, and MX, which reads its paths
// in that code page, could not find anything below it.
bool ProgramFolderFitsCodePage();
