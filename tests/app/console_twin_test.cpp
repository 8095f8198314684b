// The console twin where administrators meet it: at cmd and in batch files,
// by its bare name in the program's folder. A stand-in planted as the windowed
// program shows which of the two ran: it prints nothing, leaves a marker
// beside itself while it runs, and stays running, as the dialog would, until
// the test stops it.

#include "probe/file_probes.h"
#include "probe/platform.h"
#include "probe/system_folders.h"
#include "support/mx_installation.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"
#include "support/windows_folder_files.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr const char* kStandInRunning = "planted-dialog-running.txt";
constexpr const char* kStandInStop = "planted-dialog-stop.txt";

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

class ConsoleTwin : public ::testing::Test {
protected:
    ConsoleTwin() {
        WriteFileBytes(real.PathOf("mosswin.ini"), "[LICINFO]\r\nVersion =MX 2004\r\n");
        EXPECT_TRUE(::CopyFileA(CONSOLE_PROGRAM_PATH, (folder / "ActivateCustomisation.com").c_str(), FALSE));
        EXPECT_TRUE(::CopyFileA(PLANTED_FOLDER "\\planted_dialog.exe", (folder / "ActivateCustomisation.exe").c_str(),
                                FALSE));
    }
    ~ConsoleTwin() override {
        WriteFileBytes(folder / kStandInStop, "");
        for (int i = 0; i < 100 && FileExists(folder / kStandInRunning); ++i) ::Sleep(50);
    }

    // A batch file in the program's folder, run by the system's cmd there.
    ProgramRun RunBatch(const std::string& lines) {
        WriteFileBytes(folder / "script.cmd", "@echo off\r\n" + lines);
        Win32Platform platform;
        return RunProgram("\"" + GetSystemFolder(platform) + "\\cmd.exe\" /c script.cmd", folder.Path());
    }

    ScopedWindowsFolderFiles real{{"mosswin.ini"}};
    TempFolder folder;
};

// PATHEXT lists .COM before .EXE: the bare name reaches the twin, and the
// batch file waits for it and sees its exit code.
TEST_F(ConsoleTwin, TheBareNameRunsTheTwinAndTheScriptWaitsForItsExitCode) {
    const ProgramRun run = RunBatch(
        "ActivateCustomisation /status\r\n"
        "echo status exit %ERRORLEVEL%\r\n"
        "ActivateCustomisation /activate DIRI03\r\n"
        "echo activate exit %ERRORLEVEL%\r\n");

    EXPECT_EQ(WithoutCarriageReturns(run.out),
              "MX version: MX 2004\n"
              "Corvane MX customisation version: Not found\n"
              "status exit 0\n"
              "activate exit 87\n");
    EXPECT_NE(run.err.find("Usage: ActivateCustomisation ["), std::string::npos);
    EXPECT_FALSE(FileExists(folder / kStandInRunning)) << "the windowed program ran instead of the twin";
}

// A double-click on the twin still opens the dialog: without a switch it
// starts the windowed program beside it and returns at once, while the dialog
// stays open.
TEST_F(ConsoleTwin, WithoutASwitchItStartsTheWindowedProgramAndReturnsAtOnce) {
    const ProgramRun run = RunBatch("ActivateCustomisation\r\necho exit %ERRORLEVEL%\r\n");

    EXPECT_EQ(WithoutCarriageReturns(run.out), "exit 0\n");
    // Had the twin waited for the windowed program, its marker would be gone.
    bool running = false;
    for (int i = 0; i < 100 && !running; ++i, ::Sleep(50)) running = FileExists(folder / kStandInRunning);
    EXPECT_TRUE(running) << "the windowed program was not started, or the twin waited for it to end";
}

}  // namespace
