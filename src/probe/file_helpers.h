#pragma once
// Small stateless operations on files, folders, profile files and processes.
// Every path is ANSI text in the system code page.

#include "probe/platform.h"

#include <cstddef>
#include <string>
#include <vector>

// True when a directory search for exactly this path finds an entry: a file or a
// folder, or any match of a wildcard pattern. A path ending in "\", a drive root
// and the empty path are never found (the search service accepts none of them).
bool FileExists(const std::string& path);

// The Windows folder and the system folder as the services report them, or the
// empty text when the service wrote nothing usable (no NUL in 255 characters).
std::string GetWindowsFolder(Platform& platform);
std::string GetSystemFolder(Platform& platform);

// True when the existing file at `path` cannot be opened for writing, for any
// reason. The file is neither created, truncated nor changed.
bool HasNoWriteAccess(const std::string& path);

// `text` without one trailing "\" (at most one is removed).
std::string StripTrailingBackslash(const std::string& text);

// Section names of a profile file in file order; empty for a file without
// sections or without a file. A list longer than `maxBufferChars` keeps the names
// that fit.
inline constexpr std::size_t kMaxSectionNamesBuffer = 16u * 1024u * 1024u;
std::vector<std::string> GetIniSectionNames(const std::string& path,
                                            std::size_t maxBufferChars = kMaxSectionNamesBuffer);

// `text` with each CR LF pair as "\n": message and log texts for a console.
std::string WithNewlines(const std::string& text);

// True when `text` contains `part`, ignoring the case of ASCII letters.
bool ContainsIgnoringCase(const std::string& text, const std::string& part);

// A folder value joined with a literal that starts with "\". An empty folder is
// never used as a prefix (it would name the root of the current drive): the
// answer is then empty, which FileExists and the copy services never find.
std::string JoinFolder(const std::string& folder, const std::string& literal);

// "Notepad.exe " followed by the quoted path: the command line that shows a file.
std::string NotepadCommandLine(const std::string& path);

// Shows `path` in Notepad and returns when Notepad has ended. Notepad is started
// from the system folder only, never from the program's or the current folder;
// when the system folder is unknown, nothing is started.
void ShowInNotepad(Platform& platform, const std::string& path);

// The folder that holds the running program, as the system reports it (a drive
// root keeps its "\"). The payload, the actions log and the help file are there.
std::string GetProgramFolder();
