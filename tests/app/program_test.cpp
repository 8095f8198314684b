// The built programs themselves: what they import, and their switches as a
// deployment script sees them (redirected output, exit codes).

#include "probe/text.h"
#include "support/mx_installation.h"
#include "support/program_runner.h"
#include "support/windows_folder_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

struct ProgramImage {
    WORD subsystem = 0;
    std::vector<std::string> dlls;  // the names of the DLLs it imports, in upper case
};

// The subsystem of a PE32+ file and the DLLs named in its import directory.
ProgramImage ReadProgramImage(const std::string& image) {
    const auto at = [&](std::size_t offset, std::size_t size) {
        if (offset + size > image.size()) throw std::runtime_error("truncated image");
        return image.data() + offset;
    };
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, at(0, sizeof dos), sizeof dos);
    IMAGE_NT_HEADERS64 nt;
    std::memcpy(&nt, at(dos.e_lfanew, sizeof nt), sizeof nt);
    EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    ProgramImage program;
    program.subsystem = nt.OptionalHeader.Subsystem;

    const std::size_t sectionsAt = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                                   nt.FileHeader.SizeOfOptionalHeader;
    const auto fileOffset = [&](DWORD rva) -> std::size_t {
        for (int i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            IMAGE_SECTION_HEADER section;
            std::memcpy(&section, at(sectionsAt + i * sizeof section, sizeof section), sizeof section);
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.Misc.VirtualSize) {
                return rva - section.VirtualAddress + section.PointerToRawData;
            }
        }
        throw std::runtime_error("address outside every section");
    };

    const DWORD importsRva = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (std::size_t offset = fileOffset(importsRva);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR entry;
        std::memcpy(&entry, at(offset, sizeof entry), sizeof entry);
        if (entry.Name == 0) break;
        program.dlls.push_back(UpperAscii(at(fileOffset(entry.Name), 1)));
    }
    return program;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// A value in HKEY_CURRENT_USER for the life of one test; the earlier value (or
// its absence) comes back afterwards.
class ScopedUserRegistryText {
public:
    ScopedUserRegistryText(std::string key, std::string name, const std::string& value)
        : key_(std::move(key)), name_(std::move(name)) {
        char old[256] = {};
        DWORD size = sizeof old;
        if (::RegGetValueA(HKEY_CURRENT_USER, key_.c_str(), name_.c_str(), RRF_RT_REG_SZ, nullptr, old, &size) ==
            ERROR_SUCCESS) {
            saved_ = old;
        }
        Set(value);
    }
    ~ScopedUserRegistryText() {
        if (saved_) Set(*saved_);
        else ::RegDeleteKeyValueA(HKEY_CURRENT_USER, key_.c_str(), name_.c_str());
    }

private:
    void Set(const std::string& value) {
        ::RegSetKeyValueA(HKEY_CURRENT_USER, key_.c_str(), name_.c_str(), REG_SZ, value.c_str(),
                          static_cast<DWORD>(value.size() + 1));
    }
    std::string key_, name_;
    std::optional<std::string> saved_;
};

}  // namespace

TEST(Program, ImportsOnlyDllsThatShipWithWindows) {
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL",   "COMCTL32.DLL",
                                          "MSVCRT.DLL",   "ADVAPI32.DLL", "SHELL32.DLL", "COMDLG32.DLL"};
    const ProgramImage program = ReadProgramImage(ReadFileBytes(PROGRAM_PATH).value());
    EXPECT_EQ(program.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_FALSE(program.dlls.empty());
    for (const std::string& dll : program.dlls) {
        EXPECT_TRUE(system.count(dll)) << dll << " does not ship with Windows";
        EXPECT_NE(dll, "HHCTRL.OCX") << "the help library is loaded from the system folder at run time";
    }
}

// The twin starts as quickly as a small console program: under Wine most of a
// windowed program's start is the window libraries' own start-up.
TEST(Program, TheConsoleTwinIsAConsoleProgramWithoutTheWindowLibraries) {
    const ProgramImage twin = ReadProgramImage(ReadFileBytes(CONSOLE_PROGRAM_PATH).value());
    EXPECT_EQ(twin.subsystem, IMAGE_SUBSYSTEM_WINDOWS_CUI);
    const std::set<std::string> allowed = {"KERNEL32.DLL", "MSVCRT.DLL", "ADVAPI32.DLL"};
    for (const std::string& dll : twin.dlls) EXPECT_TRUE(allowed.count(dll)) << dll;
}

// Both programs, as a deployment script starts them with its output redirected.
TEST(Program, SwitchesReachRedirectedOutputAndErrorWithTheirExitCodes) {
    for (const char* program : {PROGRAM_PATH, CONSOLE_PROGRAM_PATH}) {
        SCOPED_TRACE(program);
        {
            ScopedWindowsFolderFiles real({"mosswin.ini"});
            WriteFileBytes(real.PathOf("mosswin.ini"),
                           "[LICINFO]\r\nVersion =MX 2004\r\n[METRIC LOCATIONS]\r\nPrivateStyles=D:\\DIRI02\r\n");
            const ProgramRun run = RunProgram(Quoted(program) + " /status");
            EXPECT_EQ(run.exitCode, 0u);
            EXPECT_EQ(run.out, "MX version: MX 2004\nCorvane MX customisation version: DIRI02\n");
            EXPECT_EQ(run.err, "");
        }
        {
            ScopedWindowsFolderFiles real({"mosswin.ini"});
            RemoveTree(real.PathOf("mosswin.ini"));
            const ProgramRun run = RunProgram(Quoted(program) + " -STATUS");
            EXPECT_EQ(run.exitCode, 2u);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "Can't find the MX ini file - Contact Orlimar\n");
        }
        const ProgramRun unknown = RunProgram(Quoted(program) + " /install");
        EXPECT_EQ(unknown.exitCode, 87u);
        EXPECT_NE(unknown.err.find("Usage: ActivateCustomisation ["), std::string::npos);
    }
}

std::wstring Widened(const std::string& ansi) {
    std::wstring wide(ansi.size(), L'\0');
    const int length = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
                                             static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

// A program folder whose letters the system's code page cannot spell would put
// "?" in every path the run writes into mosswin.ini, where MX finds nothing:
// the run refuses before anything changes. Letters of the code page (here
// Windows-1252, Wine's under this locale) keep working.
TEST(Program, AProgramFolderOutsideTheCodePageIsRefusedBeforeAnythingChanges) {
    MxInstallation mx;
    ScopedWindowsFolderFiles real({"mosswin.ini", "mosswin.ini_cvcust"});
    WriteFileBytes(real.PathOf("mosswin.ini"), mx.StandardIni());
    const std::string ini = ReadFileBytes(real.PathOf("mosswin.ini")).value();

    const std::wstring cyrillic = Widened(mx.root) + L"\\\x0414\x043e\x0440\x043e\x0433\x0430";  // "Road"
    ASSERT_TRUE(::CreateDirectoryW(cyrillic.c_str(), nullptr));
    const std::wstring twin = cyrillic + L"\\ActivateCustomisation.com";
    ASSERT_TRUE(::CopyFileW(Widened(CONSOLE_PROGRAM_PATH).c_str(), twin.c_str(), FALSE));
    const ProgramRun refused = RunProgram(L"\"" + twin + L"\" /activate DIRI02");
    EXPECT_EQ(refused.exitCode, 2u) << refused.out << refused.err;
    EXPECT_NE(refused.err.find("has letters that the system's code page cannot spell"), std::string::npos)
        << refused.err;
    EXPECT_EQ(ReadFileBytes(real.PathOf("mosswin.ini")), ini);
    EXPECT_EQ(ReadFileBytes(mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
    const ProgramRun status = RunProgram(L"\"" + twin + L"\" /status");
    EXPECT_EQ(status.exitCode, 0u);
    EXPECT_NE(status.err.find("Warning: The program's folder "), std::string::npos) << "a hint before anyone tries";

    const std::string western = mx.root + "\\Zo\xEB Stra\xDF" "e";
    CopyTree(mx.payloadFolder, western);
    ASSERT_TRUE(::CopyFileA(CONSOLE_PROGRAM_PATH, (western + "\\ActivateCustomisation.com").c_str(), FALSE));
    const ProgramRun activated = RunProgram(Quoted(western + "\\ActivateCustomisation.com") + " /activate DIRI02");
    EXPECT_EQ(activated.exitCode, 0u) << activated.out << activated.err;
    char macros[MAX_PATH] = {};
    ::GetPrivateProfileStringA("METRIC LOCATIONS", "PrivateMacros", "", macros, sizeof macros,
                               real.PathOf("mosswin.ini").c_str());
    EXPECT_EQ(std::string(macros), western + "\\CVN_macros\\DIRI02");
}

// A letter that only looks like one of an edition (full width, a dotted
// capital I) is no edition: the command line is read as the system gave it,
// not through the ANSI code page's best fit.
TEST(Program, LookAlikeLettersOnTheCommandLineAreNoEdition) {
    const ProgramRun run =
        RunProgram(L"\"" + Widened(CONSOLE_PROGRAM_PATH) + L"\" /activate \xFF24\xFF29\xFF32\xFF29\xFF10\xFF12");
    EXPECT_EQ(run.exitCode, 87u);
    EXPECT_EQ(run.err.rfind("Unknown edition \"??????\": use DIRI02 or VUZO04.\n", 0), 0u) << run.err;
    const ProgramRun dotted = RunProgram(L"\"" + Widened(CONSOLE_PROGRAM_PATH) + L"\" /activate D\x0130RI02");
    EXPECT_EQ(dotted.exitCode, 87u);
}

// The locale's time separator reaches the log's header from the user's real
// regional settings. Windows' Control Panel writes the separator (sTime) and
// the time format (sTimeFormat) together; Windows answers the separator from
// sTime, Wine 8 derives it from sTimeFormat, so the test sets both.
TEST(Program, LogHeaderUsesTheUsersTimeSeparator) {
    MxInstallation mx;
    const std::string program = mx.payloadFolder + "\\ActivateCustomisation.exe";
    ASSERT_TRUE(::CopyFileA(PROGRAM_PATH, program.c_str(), FALSE));
    ScopedWindowsFolderFiles real({"mosswin.ini", "mosswin.ini_cvcust"});
    WriteFileBytes(real.PathOf("mosswin.ini"), mx.StandardIni());
    ScopedUserRegistryText separator("Control Panel\\International", "sTime", ".");
    ScopedUserRegistryText format("Control Panel\\International", "sTimeFormat", "h.mm.ss tt");

    const ProgramRun run = RunProgram(Quoted(program) + " /activate DIRI02");

    EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
    const std::string log = ReadFileBytes(mx.LogPath()).value_or("");
    const auto time = log.find("     Time:  ");
    ASSERT_NE(time, std::string::npos) << log;
    const std::string clock = log.substr(time + 12, 11);  // "hh.mm.ss AM"
    EXPECT_EQ(clock[2], '.') << clock;
    EXPECT_EQ(clock[5], '.') << clock;
    EXPECT_TRUE(clock.substr(8) == " AM" || clock.substr(8) == " PM") << clock;
}
