#include "support/program_runner.h"

#include "probe/unique_handle.h"
#include "support/temp_folder.h"

#include <stdexcept>

namespace {

UniqueFile InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot create " + path);
    return file;
}

}  // namespace

ProgramRun RunProgram(const std::string& commandLine, const std::string& currentFolder) {
    TempFolder outputs;
    ProgramRun run;
    {
        UniqueFile out = InheritableFile(outputs / "out.txt");
        UniqueFile err = InheritableFile(outputs / "err.txt");
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out.Get();
        startup.hStdError = err.Get();
        PROCESS_INFORMATION started{};
        std::string mutableCommandLine = commandLine;
        if (!::CreateProcessA(nullptr, mutableCommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &started)) {
            throw std::runtime_error("cannot start " + commandLine);
        }
        const StartedProcess program(started);
        if (::WaitForSingleObject(program.process.Get(), 60000) != WAIT_OBJECT_0) {
            // A program that hangs must fail its test, not report "still active" as its exit code.
            ::TerminateProcess(program.process.Get(), 1);
            throw std::runtime_error("still running after 60 s, ended: " + commandLine);
        }
        ::GetExitCodeProcess(program.process.Get(), &run.exitCode);
    }
    run.out = ReadFileBytes(outputs / "out.txt").value_or("");
    run.err = ReadFileBytes(outputs / "err.txt").value_or("");
    return run;
}
