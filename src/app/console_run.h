#pragma once
// The switches run on a console, shared by both programs: the windowed
// ActivateCustomisation.exe and its console twin ActivateCustomisation.com.

#include <string>
#include <vector>

// Connects standard output and error (the redirected handles, or the console
// of the process that started the program), then runs the switches with the
// real system behind a console platform. Returns the exit code.
int RunSwitchesOnConsole(const std::vector<std::string>& args);
