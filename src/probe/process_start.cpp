/*
 * Fills a startup record from StartOptions and calls CreateProcessA once. On success the caller
 * owns the handles in the returned StartedProcess; on failure it is empty and the reason goes
 * through the optional pointer.
 */
#include "probe/process_start.h"

StartedProcess StartProcess(const std::string& commandLine, const StartOptions& options, DWORD* error) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (options.showWindow) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOW;
    }
    // Both handles must be set. With only one set, neither is handed over, and the child keeps its
    // default standard handles.
    const bool redirected = options.standardOutput != nullptr && options.standardError != nullptr;
    if (redirected) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdOutput = options.standardOutput;
        startup.hStdError = options.standardError;
    }
    PROCESS_INFORMATION started{};
    // CreateProcessA may write into the command line: it gets a copy of its own.
    std::string mutableCommandLine = commandLine;
    if (!::CreateProcessA(options.application.empty() ? nullptr : options.application.c_str(),
                          mutableCommandLine.data(), nullptr, nullptr,
                          redirected || options.inheritHandles ? TRUE : FALSE, options.creationFlags, nullptr,
                          options.currentFolder.empty() ? nullptr : options.currentFolder.c_str(), &startup,
                          &started)) {
        // Read straight away, before any other call can replace the thread's last error.
        if (error != nullptr) *error = ::GetLastError();
        return StartedProcess();
    }
    return StartedProcess(started);
}
