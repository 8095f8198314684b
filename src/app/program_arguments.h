#pragma once
// The program's arguments, read from the command line as the system gave it.

#include <string>
#include <vector>

// The arguments after the program's name. They are read from the UTF-16
// command line: the ANSI one maps look-alike letters to the ASCII they
// resemble ("ＤＩＲＩ０２", "DİRI02" would arrive as "DIRI02"), so that a
// hurried administrator's typo would be taken for a known edition.
std::vector<std::string> ProgramArguments();

// `commandLine` split as the C runtime splits it: the program's name first,
// taken up to its closing quote or the first blank, and not returned; then
// arguments between blanks, where quotes group and 2n backslashes before a
// quote stand for n (2n + 1 for n and a quote). Each argument is turned into
// ANSI text without best fit: a letter the code page cannot spell becomes "?",
// which no switch or edition contains.
std::vector<std::string> SplitCommandLine(const std::wstring& commandLine);
