// Notepad and the help library come from the system folder only: stand-ins
// planted beside the program and in its current folder are never used. (Both
// Windows and Wine search the program's folder, then the current folder,
// before the system folder for a bare "Notepad.exe" or "hhctrl.ocx".)

#include "dialog_fixture.h"
#include "probe/file_probes.h"
#include "probe/paths.h"
#include "probe/system_folders.h"
#include "probe/text.h"
#include "program_driver.h"
#include "support/mx_installation.h"
#include "ui/dialog_state.h"

#include <tlhelp32.h>

namespace {

constexpr const char* kNotepadMarker = "planted-notepad-started.txt";
constexpr const char* kHelpMarker = "planted-hhctrl-loaded.txt";

void PlantStandIns(const std::string& folder) {
    MakeFolders(folder);
    ASSERT_TRUE(::CopyFileA(PLANTED_FOLDER "\\planted_notepad.exe", (folder + "\\Notepad.exe").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(PLANTED_FOLDER "\\planted_hhctrl.dll", (folder + "\\hhctrl.ocx").c_str(), FALSE));
}

std::string ProcessImage(DWORD processId) {
    const UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    char image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (process) ::QueryFullProcessImageNameA(process.Get(), 0, image, &size);
    return image;
}

// Where the process loaded hhctrl.ocx from; empty when it has not loaded it.
std::string LoadedHelpLibrary(DWORD processId) {
    const UniqueSnapshot snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
    if (!snapshot) return {};
    std::string found;
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    for (BOOL more = ::Module32First(snapshot.Get(), &module); more; more = ::Module32Next(snapshot.Get(), &module)) {
        if (ContainsIgnoringCase(module.szModule, "hhctrl.ocx")) found = module.szExePath;
    }
    return found;
}

}  // namespace

TEST(SafeLoading, NotepadAndTheHelpLibraryComeFromTheSystemFolderOnly) {
    MxInstallation installation;
    ScopedWindowsFolderFiles systemIni({"mosswin.ini"});
    WriteFileBytes(systemIni.PathOf("mosswin.ini"), installation.StandardIni());
    TempFolder current;
    PlantStandIns(installation.payloadFolder);
    PlantStandIns(current.Path());
    const std::string help = "\\CV_MX_Customisation_Help\\CV_MX_custom.chm";
    MakeFolders(FolderOf(installation.payloadFolder + help));
    ASSERT_TRUE(::CopyFileA((FolderOf(PROGRAM_PATH) + help).c_str(), (installation.payloadFolder + help).c_str(), FALSE));

    RunningProgram program(installation.payloadFolder, current.Path());
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindDialog(program.ProcessId(), "Activate Customisation")) != nullptr; }));

    // The mosswin.ini link: the system's Notepad opens, and the dialog waits for it.
    PostClick(::GetDlgItem(dialog, kIdMossiniLink));
    const auto planted = [&](const char* marker) {
        return FileExists(installation.payloadFolder + "\\" + marker) || FileExists(current / marker);
    };
    HWND notepad = nullptr;
    WaitFor([&] { return (notepad = ::FindWindowA("Notepad", nullptr)) != nullptr || planted(kNotepadMarker); });
    EXPECT_FALSE(planted(kNotepadMarker)) << "a planted Notepad.exe was started";
    ASSERT_NE(notepad, nullptr) << "Notepad did not open";
    DWORD notepadProcess = 0;
    ::GetWindowThreadProcessId(notepad, &notepadProcess);
    Win32Platform platform;
    EXPECT_TRUE(ContainsIgnoringCase(ProcessImage(notepadProcess), GetSystemFolder(platform)))
        << ProcessImage(notepadProcess);
    DWORD_PTR ignored = 0;
    EXPECT_EQ(::SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &ignored), 0)
        << "the dialog does not respond while Notepad is open";
    ::PostMessageA(notepad, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return ::SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &ignored) != 0; }))
        << "responds again once Notepad has ended";

    // Help: the library is loaded at the click, from the system folder. The
    // module's path is the proof under Wine: a DLL planted under the name of
    // one of Wine's built-in DLLs is listed at the planted path while Wine's own
    // code runs, so the stand-in's marker is written on Windows only.
    PostClick(::GetDlgItem(dialog, kIdHelp));
    std::string library;
    EXPECT_TRUE(WaitFor([&] { return !(library = LoadedHelpLibrary(program.ProcessId())).empty(); }));
    EXPECT_TRUE(ContainsIgnoringCase(library, GetSystemFolder(platform))) << library;
    EXPECT_FALSE(planted(kHelpMarker)) << "a planted hhctrl.ocx was loaded";
}
