// The built program itself: what it imports, and its switches as a deployment
// script sees them (redirected output, exit codes).

#include "probe/system_folders.h"
#include "probe/text.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Names of the DLLs a PE32+ file imports, read from its import directory.
std::vector<std::string> ImportedDlls(const std::string& image) {
    const auto at = [&](std::size_t offset, std::size_t size) {
        if (offset + size > image.size()) throw std::runtime_error("truncated image");
        return image.data() + offset;
    };
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, at(0, sizeof dos), sizeof dos);
    IMAGE_NT_HEADERS64 nt;
    std::memcpy(&nt, at(dos.e_lfanew, sizeof nt), sizeof nt);
    EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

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

    std::vector<std::string> dlls;
    const DWORD importsRva = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (std::size_t offset = fileOffset(importsRva);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR entry;
        std::memcpy(&entry, at(offset, sizeof entry), sizeof entry);
        if (entry.Name == 0) break;
        dlls.emplace_back(at(fileOffset(entry.Name), 1));
    }
    return dlls;
}

// C:\windows\mosswin.ini of the prefix, the file the real program reads, for
// the life of one test.
class ScopedRealMosswinIni {
public:
    explicit ScopedRealMosswinIni(const std::string& content) {
        Win32Platform platform;
        path_ = GetWindowsFolder(platform) + "\\mosswin.ini";
        saved_ = ReadFileBytes(path_);
        WriteFileBytes(path_, content);
    }
    ~ScopedRealMosswinIni() {
        if (saved_) WriteFileBytes(path_, *saved_);
        else RemoveTree(path_);
    }

private:
    std::string path_;
    std::optional<std::string> saved_;
};

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

TEST(Program, ImportsOnlyDllsThatShipWithWindows) {
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL",   "COMCTL32.DLL",
                                          "MSVCRT.DLL",   "ADVAPI32.DLL", "SHELL32.DLL", "COMDLG32.DLL"};
    const auto dlls = ImportedDlls(ReadFileBytes(PROGRAM_PATH).value());
    EXPECT_FALSE(dlls.empty());
    for (const std::string& dll : dlls) {
        EXPECT_TRUE(system.count(UpperAscii(dll))) << dll << " does not ship with Windows";
        EXPECT_NE(UpperAscii(dll), "HHCTRL.OCX") << "the help library is loaded from the system folder at run time";
    }
}

TEST(Program, StatusReachesRedirectedOutputAndErrorWithItsExitCodes) {
    {
        ScopedRealMosswinIni ini("[LICINFO]\r\nVersion =MX 2004\r\n[METRIC LOCATIONS]\r\nPrivateStyles=D:\\DIRI02\r\n");
        const ProgramRun run = RunProgram(Quoted(PROGRAM_PATH) + " /status");
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.out, "MX version: MX 2004\nCorvane MX customisation version: DIRI02\n");
        EXPECT_EQ(run.err, "");
    }
    {
        ScopedRealMosswinIni ini("[LICINFO]\r\n");
        Win32Platform platform;
        RemoveTree(GetWindowsFolder(platform) + "\\mosswin.ini");
        const ProgramRun run = RunProgram(Quoted(PROGRAM_PATH) + " -STATUS");
        EXPECT_EQ(run.exitCode, 2u);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Can't find the MX ini file - Contact Orlimar\n");
    }
    const ProgramRun unknown = RunProgram(Quoted(PROGRAM_PATH) + " /install");
    EXPECT_EQ(unknown.exitCode, 87u);
    EXPECT_NE(unknown.err.find("Usage: ActivateCustomisation.exe"), std::string::npos);
}
