/*
 * Starts a program with its standard output and error going to files in a temp folder, waits up to
 * a minute for it to end, and returns its exit code and both texts. Both RunProgram overloads hand
 * RunStarted a start step that gets the two inheritable file handles. RunStarted owns the files,
 * the wait and the read back.
 */
#include "support/program_runner.h"

#include "probe/process_start.h"
#include "probe/unique_handle.h"
#include "support/temp_folder.h"

#include <stdexcept>

namespace {

// The handle is created inheritable, so a child started with handle inheritance writes into it.
// CREATE_ALWAYS empties any earlier file of the same name.
UniqueFile InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot create " + path);
    return file;
}

// Runs the program that `start` starts (with its standard output and error
// given), waits for it and collects what it printed.
template <typename Start>
ProgramRun RunStarted(const std::string& description, Start start) {
    TempFolder outputs;
    ProgramRun run;
    {
        // This block ends before the files are read back. That closes both file handles and the
        // process handle before the reads, after the program has ended.
        UniqueFile out = InheritableFile(outputs / "out.txt");
        UniqueFile err = InheritableFile(outputs / "err.txt");
        const StartedProcess program = start(out.Get(), err.Get());
        // An empty process handle means the start failed, and so does the test, rather than
        // getting a run with no output.
        if (!program.process) throw std::runtime_error("cannot start " + description);
        if (::WaitForSingleObject(program.process.Get(), 60000) != WAIT_OBJECT_0) {
            // A program that hangs must fail its test, not report "still active" as its exit code.
            ::TerminateProcess(program.process.Get(), 1);
            throw std::runtime_error("still running after 60 s, ended: " + description);
        }
        ::GetExitCodeProcess(program.process.Get(), &run.exitCode);
    }
    // A file that cannot be read gives an empty text, not a failure.
    run.out = ReadFileBytes(outputs / "out.txt").value_or("");
    run.err = ReadFileBytes(outputs / "err.txt").value_or("");
    return run;
}

}  // namespace

ProgramRun RunProgram(const std::string& commandLine, const std::string& currentFolder) {
    // The lambda captures by reference. RunStarted calls it at once, while commandLine and
    // currentFolder are still alive.
    return RunStarted(commandLine, [&](HANDLE out, HANDLE err) {
        StartOptions options;
        options.currentFolder = currentFolder;
        options.standardOutput = out;
        options.standardError = err;
        return StartProcess(commandLine, options);
    });
}

ProgramRun RunProgram(const std::wstring& commandLine) {
    // The one start in UTF-16: StartProcess speaks the program's ANSI.
    return RunStarted("a UTF-16 command line", [&](HANDLE out, HANDLE err) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION started{};
        // CreateProcessW may write into its command line buffer, so it gets a copy it can change.
        std::wstring mutableCommandLine = commandLine;
        // Passing TRUE lets the child inherit the two output handles given in startup.
        if (!::CreateProcessW(nullptr, mutableCommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                              &startup, &started)) {
            // An empty StartedProcess makes RunStarted throw "cannot start".
            return StartedProcess();
        }
        return StartedProcess(started);
    });
}
