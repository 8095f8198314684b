#pragma once
// Texts that more than one part of the program shows: the run, the restore,
// the command line and the dialog. They are shown exactly as they stand.

// Title of the message boxes of the run and of the dialog's commands.
inline constexpr const char* kCustomisationTitle = "Corvane MX customisation";

// Told once when the actions log cannot be created or emptied; the log's path
// follows on the next line.
inline constexpr const char* kCantOpenLog = "Can't open the log file:\r\n";

// What the command line prints and the dialog shows when another run holds the
// workstation's run lock.
inline constexpr const char* kAnotherRunActive =
    "Another activation or restore of the Corvane MX customisation is running on this workstation. "
    "Nothing was changed; try again when it has finished.";
