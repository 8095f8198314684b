#pragma once
// The actions log: one plain-text file beside the program that records what the
// latest activation run did. Logging never stops a run: a log that cannot be
// opened is reported once, and every later write is skipped without a word.

#include "probe/installation_state.h"
#include "probe/platform.h"

#include <windows.h>

#include <cstdint>
#include <string>

// The handle of an open log: a file number greater than 0. kNoLog (-1) stands
// for a log that could not be opened; any value of 0 or less means "no log".
using LogHandle = std::int16_t;
inline constexpr LogHandle kNoLog = -1;

// PayloadFolder + "\Actions_Log.txt"; empty when the payload folder is unknown.
std::string ActionsLogPath(const std::string& payloadFolder);

// Creates or empties the log and returns its handle. When that fails, tells the
// user once (warning box, OK only) and returns kNoLog.
LogHandle OpenActionsLog(const std::string& payloadFolder, Platform& platform);

// Writes `entry` followed by CR LF when `log` > 0. Entries may hold CR LF pairs
// of their own; they are written as they stand. Answers whether the entry
// reached the file; a run goes on either way.
bool WriteLogLine(LogHandle log, const std::string& entry);

// Closes the log. A handle that is not open (0, -1, already closed) is ignored.
void CloseActionsLog(LogHandle log);

// "dd-mm-yyyy", and "hh:mm:ss AM" with the locale's time separator in place of
// ":" (12-hour clock: 00:xx is 12 AM, 12:xx is 12 PM). An empty separator
// stands for a locale that sets none: then ":".
std::string LogDate(const SYSTEMTIME& now);
std::string LogTime(const SYSTEMTIME& now, const std::string& timeSeparator = ":");

// The run's first entry: five lines, ending in CR LF, so the file shows one
// blank line after it. The date and time come from the platform's clock and
// locale.
std::string LogHeader(const InstallationState& state, Platform& platform);
// The restore's first entry: as a run's, with the last line naming the restore.
std::string RestoreLogHeader(const InstallationState& state, Platform& platform);

// The run's last entry: a blank line, "Finished" and a blank line.
inline constexpr const char* kClosingEntry = "\r\nFinished\r\n";
