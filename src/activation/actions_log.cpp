/*
 * Keeps the open logs in a fixed table of eight handles, each addressed by its file number, and
 * formats the header that starts each log. OpenActionsLog takes the lowest free slot and creates
 * the file anew. WriteLogLine and CloseActionsLog look the number up and do nothing when it names
 * no open slot. LogDate and LogTime format the clock's reading, and HeaderStart joins them with
 * the installed versions into the first lines of both the run's header and the restore's header.
 */
#include "activation/actions_log.h"

#include "activation/payload_paths.h"
#include "activation/texts.h"
#include "probe/unique_handle.h"

#include <array>
#include <cstdio>

namespace {

// The open logs, by file number (slot 0 is file number 1). A run has one log
// open at a time; a few slots leave room for a handle that was never closed.
std::array<UniqueFile, 8> openFiles;

// Numbers outside 1..8 and slots whose handle is closed both give null, so callers can pass kNoLog
// or a closed number without a check; log 3, for example, is openFiles[2].
UniqueFile* FileFor(LogHandle log) {
    if (log <= 0 || static_cast<std::size_t>(log) > openFiles.size()) return nullptr;
    UniqueFile& file = openFiles[static_cast<std::size_t>(log) - 1];
    return file.IsValid() ? &file : nullptr;
}

// The lowest free slot wins; when all eight slots hold open handles, kNoLog comes back and the
// open is reported as failed.
LogHandle FreeFileNumber() {
    for (std::size_t i = 0; i < openFiles.size(); ++i) {
        if (!openFiles[i].IsValid()) return static_cast<LogHandle>(i + 1);
    }
    return kNoLog;
}

LogHandle CannotOpen(const std::string& path, Platform& platform) {
    platform.ShowMessage(kCantOpenLog + path, kCustomisationTitle, MB_OK | MB_ICONWARNING);
    return kNoLog;
}

}  // namespace

std::string ActionsLogPath(const std::string& payloadFolder) {
    return PayloadPath(payloadFolder, "\\Actions_Log.txt");
}

LogHandle OpenActionsLog(const std::string& payloadFolder, Platform& platform) {
    const std::string path = ActionsLogPath(payloadFolder);
    const LogHandle number = FreeFileNumber();
    // An empty path (payload folder unknown) and a full table are reported to the user in the same
    // way as a failed CreateFileA.
    if (path.empty() || number == kNoLog) return CannotOpen(path, platform);
    // CREATE_ALWAYS: each run starts the log from empty. Others may read it
    // while the run writes.
    UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return CannotOpen(path, platform);
    // The number becomes usable only once the handle sits in its slot, because FileFor checks the
    // slot's handle.
    openFiles[static_cast<std::size_t>(number) - 1] = std::move(file);
    return number;
}

bool WriteLogLine(LogHandle log, const std::string& entry) {
    UniqueFile* file = FileFor(log);
    if (file == nullptr) return false;
    const std::string line = entry + "\r\n";
    DWORD written = 0;
    // A short write counts as a failure, just as a failed call does.
    return ::WriteFile(file->Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

void CloseActionsLog(LogHandle log) {
    if (UniqueFile* file = FileFor(log)) file->Reset();
}

std::string LogDate(const SYSTEMTIME& now) {
    char text[16];
    // Each field is cut to its width so the text always fits in 16 characters; wDay 5, wMonth 3
    // and wYear 987 give "05-03-0987".
    std::snprintf(text, sizeof text, "%02u-%02u-%04u", static_cast<unsigned>(now.wDay) % 100u,
                  static_cast<unsigned>(now.wMonth) % 100u, static_cast<unsigned>(now.wYear) % 10000u);
    return text;
}

std::string LogTime(const SYSTEMTIME& now, const std::string& timeSeparator) {
    const char* separator = timeSeparator.empty() ? ":" : timeSeparator.c_str();
    // On the 12-hour clock, hour 0 prints as 12 AM, hour 13 as 01 PM and hour 12 as 12 PM; the
    // modulo keeps an out-of-range hour within 0..23.
    const unsigned hour = static_cast<unsigned>(now.wHour) % 24u;
    char text[32];
    std::snprintf(text, sizeof text, "%02u%s%02u%s%02u %s", hour % 12u == 0 ? 12u : hour % 12u, separator,
                  static_cast<unsigned>(now.wMinute) % 100u, separator, static_cast<unsigned>(now.wSecond) % 100u,
                  hour < 12 ? "AM" : "PM");
    return text;
}

namespace {

// The header's first four lines: title, date and time, what is installed.
std::string HeaderStart(const InstallationState& state, Platform& platform) {
    const SYSTEMTIME now = platform.LocalTime();
    // The header's lines are joined with CR LF inside one entry, so the header goes to the log in
    // a single write.
    return "CV MX customisation\r\n"
           "Date:  " + LogDate(now) + "     Time:  " + LogTime(now, platform.TimeSeparator()) + "\r\n"
           "Existing MX version: " + state.MxVersion + "\r\n"
           "Existing Corvane MX customisation version: " + state.ActiveVersion + "\r\n";
}

}  // namespace

std::string LogHeader(const InstallationState& state, Platform& platform) {
    return HeaderStart(state, platform) + "Activating Corvane MX customisation version: " + state.SelectedVersion +
           "\r\n";
}

std::string RestoreLogHeader(const InstallationState& state, Platform& platform) {
    return HeaderStart(state, platform) + "Restoring MX's own files and settings from their backups\r\n";
}
