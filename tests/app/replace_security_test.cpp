// What a run's replace of a file keeps of its security: everyone who could
// open the file before, for reading or writing, still can after, as users
// who may write MX's files today must.
//
// What Wine can show of it, and what only Windows can. Wine 8 keeps no
// security descriptor for a file: it reports one made from the Unix mode (the
// owner and SYSTEM with full access, Everyone with what the mode's "other"
// bits allow), and SetFileSecurityA answers success but maps the DACL onto the
// mode, keeping only what the mode can hold: the owner's entry and Everyone's.
// So an Everyone entry with full access (mode o+w) is the one right that a
// replace can visibly keep or lose here. An entry for any other account or
// group (BUILTIN\Users with Modify, a site's MX users group), a deny entry and
// inheritance flags are dropped by SetFileSecurityA under Wine: that
// ReplaceFileA keeps such an ACL only Windows can show.
//
// Windows' ReplaceFileA keeps the replaced file's DACL; Wine's moves the
// replacement in with its own mode (the umask's 0644: Everyone may only read),
// so under Wine Everyone's write access stays only when the run sets the
// file's DACL again after the replace, as it sets the attributes again.

#include "support/mx_installation.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"
#include "support/windows_folder_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Memory the security services hand back, released with LocalFree.
struct LocalFreeDeleter {
    void operator()(void* memory) const { ::LocalFree(memory); }
};
template <typename T>
using LocalMemory = std::unique_ptr<T, LocalFreeDeleter>;

constexpr SECURITY_INFORMATION kOwnerAndDacl = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// The file's owner and DACL; empty when they cannot be read.
std::string SecurityDescriptorOf(const std::string& path) {
    DWORD needed = 0;
    ::GetFileSecurityA(path.c_str(), kOwnerAndDacl, nullptr, 0, &needed);
    std::string descriptor(needed, '\0');
    if (needed == 0 || !::GetFileSecurityA(path.c_str(), kOwnerAndDacl, descriptor.data(), needed, &needed)) return {};
    return descriptor;
}

// The descriptor as text, for messages: "O:<owner>D:(A;;<mask>;;;<sid>)...".
std::string SecurityText(const std::string& path) {
    std::string descriptor = SecurityDescriptorOf(path);
    if (descriptor.empty()) return "unreadable (error " + std::to_string(::GetLastError()) + ")";
    char* text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor.data(), SDDL_REVISION_1, kOwnerAndDacl,
                                                                &text, nullptr)) {
        return "?";
    }
    const LocalMemory<char> owned(text);
    return text;
}

std::string SidText(PSID sid) {
    char* text = nullptr;
    if (!::ConvertSidToStringSidA(sid, &text)) return "?";
    const LocalMemory<char> owned(text);
    return text;
}

// What the DACL allows each account, by its SID.
std::map<std::string, ACCESS_MASK> AllowedAccess(const std::string& path) {
    std::map<std::string, ACCESS_MASK> allowed;
    std::string descriptor = SecurityDescriptorOf(path);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (descriptor.empty() || !::GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted)) {
        ADD_FAILURE() << "cannot read the DACL of " << path;
        return allowed;
    }
    for (DWORD i = 0; present && dacl != nullptr && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace) || static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        const auto* entry = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        allowed[SidText(const_cast<DWORD*>(&entry->SidStart))] |= entry->Mask;
    }
    return allowed;
}

// Full access for SYSTEM, the owner and Everyone: under Wine, mode 0777.
void GrantEveryoneFullAccess(const std::string& path) {
    std::string descriptor = SecurityDescriptorOf(path);
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    ASSERT_TRUE(!descriptor.empty() && ::GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted)) << path;
    const std::string text = "D:(A;;FA;;;SY)(A;;FA;;;" + SidText(owner) + ")(A;;FA;;;WD)";
    PSECURITY_DESCRIPTOR granted = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1, &granted,
                                                                       nullptr));
    const LocalMemory<void> owned(granted);
    ASSERT_TRUE(::SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, granted)) << ::GetLastError();
}

// Where a run replaces a file in one step, by one of the two ways it does.
struct ReplaceCase {
    const char* name;
    const char* switches;
    bool inWindowsFolder;  // mosswin.ini; otherwise MXRoad.pss in Public Styles
};

void PrintTo(const ReplaceCase& replace, std::ostream* out) { *out << replace.name; }

const ReplaceCase kReplaces[] = {
    // A payload copy written beside MX's file, then put in its place.
    {"PayloadCopyOverMxsFile", "/activate VUZO04", false},
    // The eight settings written into a working copy, which takes mosswin.ini's place.
    {"SettingsIntoMosswinIni", "/activate VUZO04", true},
};

class AReplaceUnderWine : public ::testing::TestWithParam<ReplaceCase> {
protected:
    AReplaceUnderWine() {
        WriteFileBytes(real.PathOf("mosswin.ini"), mx.StandardIni());
        RemoveTree(real.PathOf("mosswin.ini_cvcust"));
        EXPECT_TRUE(::CopyFileA(CONSOLE_PROGRAM_PATH, program.c_str(), FALSE));
    }

    MxInstallation mx;
    ScopedWindowsFolderFiles real{{"mosswin.ini", "mosswin.ini_cvcust"}};
    const std::string program = mx.payloadFolder + "\\ActivateCustomisation.com";
};

TEST_P(AReplaceUnderWine, KeepsEveryonesAccessTheOneAclEntryWineHoldsInTheFileMode) {
    const ReplaceCase& replace = GetParam();
    const std::string path =
        replace.inWindowsFolder ? real.PathOf("mosswin.ini") : mx.publicStylesFolder + "\\MXRoad.pss";
    ASSERT_NO_FATAL_FAILURE(GrantEveryoneFullAccess(path));
    const std::map<std::string, ACCESS_MASK> before = AllowedAccess(path);
    const std::string beforeText = SecurityText(path);
    ASSERT_EQ(before.at("S-1-1-0") & FILE_GENERIC_WRITE, static_cast<ACCESS_MASK>(FILE_GENERIC_WRITE))
        << "Wine no longer maps an Everyone entry onto the file mode: " << beforeText;

    const ProgramRun run = RunProgram(Quoted(program) + " " + replace.switches);
    ASSERT_EQ(run.exitCode, 0u) << run.out << run.err;

    const std::map<std::string, ACCESS_MASK> after = AllowedAccess(path);
    for (const auto& [sid, mask] : before) {
        const auto kept = after.find(sid);
        EXPECT_TRUE(kept != after.end() && (kept->second & mask) == mask)
            << sid << " had " << std::hex << mask << "; before " << beforeText << ", after " << SecurityText(path);
    }
}

INSTANTIATE_TEST_SUITE_P(ByEachWay, AReplaceUnderWine, ::testing::ValuesIn(kReplaces),
                         [](const ::testing::TestParamInfo<ReplaceCase>& row) { return std::string(row.param.name); });

}  // namespace
