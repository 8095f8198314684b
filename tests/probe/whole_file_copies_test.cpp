// Copies that leave every file whole and changes to a profile file that reach
// it in one step, on real files: what each leaves behind when it succeeds, and
// when the system refuses it.

#include "probe/profile_edit.h"
#include "probe/whole_file_copies.h"

#include "probe/file_probes.h"
#include "probe/unique_handle.h"
#include "support/held_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <functional>

namespace {

// Reads the whole file, or "<missing>" when it cannot be read, so an absent file shows plainly in
// failure output.
std::string Bytes(const std::string& path) { return ReadFileBytes(path).value_or("<missing>"); }

TEST(CopyToNewFile, MakesTheFileWholeOrNotAtAllAndNeverTouchesAnExistingOne) {
    TempFolder temp;
    WriteFileBytes(temp / "live.pss", "MX's own");
    SetReadOnly(temp / "live.pss", true);  // a read-only original is copied too, and stays read-only

    // 0 means success, and any other result is a Windows error code. The copy must keep the
    // original's read-only attribute.
    EXPECT_EQ(CopyToNewFile(temp / "live.pss", temp / "backup.pss"), 0u);
    EXPECT_EQ(Bytes(temp / "backup.pss"), "MX's own");
    EXPECT_EQ(::GetFileAttributesA((temp / "backup.pss").c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

    WriteFileBytes(temp / "other.pss", "something else");
    // An existing destination is refused with ERROR_FILE_EXISTS and keeps its earlier bytes.
    EXPECT_EQ(CopyToNewFile(temp / "other.pss", temp / "backup.pss"), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Bytes(temp / "backup.pss"), "MX's own");

    // A copy that fails leaves nothing under either name.
    EXPECT_EQ(CopyToNewFile(temp / "missing.pss", temp / "new.pss"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    {
        // The source is held with no sharing until the block ends, so it cannot be opened to copy.
        const UniqueFile held = HoldWithoutSharing(temp / "other.pss");
        EXPECT_EQ(CopyToNewFile(temp / "other.pss", temp / "new.pss"), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    EXPECT_FALSE(FileExists(temp / "new.pss"));
    // PartialCopyPath names the temporary file beside the destination. Neither failure may leave
    // it behind.
    EXPECT_FALSE(FileExists(PartialCopyPath(temp / "new.pss")));
}

// Each row: a destination the system refuses to replace keeps its bytes, and
// no temporary file is left.
TEST(ReplaceWithCopy, ReplacesOrCreatesInOneStepAndLeavesARefusedFileAsItWas) {
    TempFolder temp;
    WriteFileBytes(temp / "payload.pss", "the edition's");
    WriteFileBytes(temp / "live.pss", "MX's own");
    ::SetFileAttributesA((temp / "live.pss").c_str(), FILE_ATTRIBUTE_HIDDEN);

    // The live file was hidden before the replace, and it must stay hidden after it.
    EXPECT_EQ(ReplaceWithCopy(temp / "payload.pss", temp / "live.pss"), 0u);
    EXPECT_EQ(Bytes(temp / "live.pss"), "the edition's");
    EXPECT_NE(::GetFileAttributesA((temp / "live.pss").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u)
        << "the replaced file's attributes stay";
    // A missing destination is created, not refused.
    EXPECT_EQ(ReplaceWithCopy(temp / "payload.pss", temp / "created.pss"), 0u);
    EXPECT_EQ(Bytes(temp / "created.pss"), "the edition's");

    // The held row arranges nothing: its holder must be made in the loop body so that it stays
    // open during the call.
    const struct {
        const char* why;
        std::function<void(const std::string& live)> arrange;
        DWORD error;
    } refusals[] = {
        {"a read-only file", [](const std::string& live) { SetReadOnly(live, true); }, ERROR_ACCESS_DENIED},
        {"a file a program holds", [](const std::string&) {}, ERROR_SHARING_VIOLATION},
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.why);
        const std::string live = temp / "refused.pss";
        // Each row starts from a fresh file holding the same bytes.
        RemoveTree(live);
        WriteFileBytes(live, "MX's own");
        row.arrange(live);
        UniqueFile held;
        if (row.error == ERROR_SHARING_VIOLATION) held = HoldWithoutSharing(live);

        EXPECT_EQ(ReplaceWithCopy(temp / "payload.pss", live), row.error);

        // The holder is released before the bytes are read, so Bytes can open the file.
        held.Reset();
        EXPECT_EQ(Bytes(live), "MX's own");
        EXPECT_FALSE(FileExists(PartialCopyPath(live)));
    }
    // A destination in a missing folder gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(ReplaceWithCopy(temp / "payload.pss", temp / "no such folder\\live.pss"),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The temporary file is read-only, so its removal must get past that attribute. The live file
// beside it must keep its bytes.
TEST(RemovePartialCopy, RemovesOnlyTheTemporaryNameBesideTheFile) {
    TempFolder temp;
    WriteFileBytes(temp / "live.pss", "whole");
    WriteFileBytes(PartialCopyPath(temp / "live.pss"), "cut sh");
    SetReadOnly(PartialCopyPath(temp / "live.pss"), true);

    RemovePartialCopy(temp / "live.pss");

    EXPECT_FALSE(FileExists(PartialCopyPath(temp / "live.pss")));
    EXPECT_EQ(Bytes(temp / "live.pss"), "whole");
}

// Each test starts from original, written as mosswin.ini in its own temporary folder.
class ProfileEditTest : public ::testing::Test {
protected:
    ProfileEditTest() { WriteFileBytes(ini, original); }

    // Reads one value through the profile service. count excludes the NUL, and "<missing>" marks
    // an absent key.
    std::string Read(const char* section, const char* key) const {
        char value[256] = {};
        const DWORD count = ::GetPrivateProfileStringA(section, key, "<missing>", value, sizeof value, ini.c_str());
        return std::string(value, count);
    }

    // Members are initialised in declaration order, so temp exists before ini is built from it.
    TempFolder temp;
    const std::string ini = temp / "mosswin.ini";
    const std::string original = "[LICINFO]\r\nVersion=10\r\n[METRIC LOCATIONS]\r\nPrivateMacros=C:\\MX\\macros\r\n"
                                 "[OTHER]\r\nKept=yes\r\n";
};

TEST_F(ProfileEditTest, ChangesReachTheFileOnlyWhenCommittedAndAllTogether) {
    {
        ProfileEdit edit(ini);
        EXPECT_TRUE(edit.Write("METRIC LOCATIONS", "PrivateMacros", "D:\\payload\\macros"));
        EXPECT_TRUE(edit.Write("METRIC LOCATIONS", "ProjectStyles", "D:\\styles"));
        // A null value removes the key, which is why Read later answers "<missing>" for it.
        EXPECT_TRUE(edit.Write("OTHER", "Kept", nullptr));
        EXPECT_EQ(Bytes(ini), original) << "nothing reaches the file before the commit";

        // The edit is destroyed at the end of the block, before the file is read back.
        EXPECT_EQ(edit.Commit(), 0u);
    }
    EXPECT_EQ(Read("METRIC LOCATIONS", "PrivateMacros"), "D:\\payload\\macros");
    EXPECT_EQ(Read("METRIC LOCATIONS", "ProjectStyles"), "D:\\styles");
    EXPECT_EQ(Read("OTHER", "Kept"), "<missing>");
    EXPECT_EQ(Read("LICINFO", "Version"), "10");
    EXPECT_FALSE(FileExists(PartialCopyPath(ini)));
}

TEST_F(ProfileEditTest, AnEditNotCommittedOrRefusedLeavesTheFileAsItWas) {
    {
        // An edit destroyed without Commit must change nothing and leave no temporary file.
        ProfileEdit abandoned(ini);
        EXPECT_TRUE(abandoned.Write("METRIC LOCATIONS", "PrivateMacros", "D:\\payload"));
    }
    EXPECT_EQ(Bytes(ini), original);
    EXPECT_FALSE(FileExists(PartialCopyPath(ini)));

    {
        ProfileEdit nothingWritten(ini);
        // A Commit with no writes returns 0 and must leave the file's bytes untouched.
        EXPECT_EQ(nothingWritten.Commit(), 0u);
    }
    EXPECT_EQ(Bytes(ini), original) << "an edit without changes does not rewrite the file";

    ProfileEdit refused(ini);
    EXPECT_TRUE(refused.Write("METRIC LOCATIONS", "PrivateMacros", "D:\\payload"));
    // The file is held after the write, so only Commit meets the sharing violation. It must still
    // leave no temporary file.
    const UniqueFile held = HoldWithoutSharing(ini);
    EXPECT_EQ(refused.Commit(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(FileExists(PartialCopyPath(ini)));
}

// The DACL of `folder` set to let its owner and everyone only read and list
// it (under Wine: its Unix mode loses its write bits); answers whether a new
// file can still be made there.
bool StopNewFilesIn(const std::string& folder, const char* sddlRights) {
    // Any failure to read or convert the owner returns true, as if new files could still be made,
    // so the caller skips the test.
    char descriptor[1024] = {};
    DWORD needed = 0;
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    char* ownerText = nullptr;
    if (!::GetFileSecurityA(folder.c_str(), OWNER_SECURITY_INFORMATION, descriptor, sizeof descriptor, &needed) ||
        !::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) || !::ConvertSidToStringSidA(owner, &ownerText)) {
        return true;
    }
    // A protected DACL grants full access to SYSTEM and sddlRights to the owner and to Everyone.
    const std::string text = std::string("D:P(A;;FA;;;SY)(A;;") + sddlRights + ";;;" + ownerText + ")(A;;" +
                             sddlRights + ";;;WD)";
    ::LocalFree(ownerText);
    PSECURITY_DESCRIPTOR rights = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1, &rights, nullptr)) {
        return true;
    }
    ::SetFileSecurityA(folder.c_str(), DACL_SECURITY_INFORMATION, rights);
    ::LocalFree(rights);
    // CREATE_NEW fails if the probe file exists. A probe that was made is deleted again, and the
    // answer is whether it could be made.
    const std::string probe = folder + "\\probe.txt";
    const UniqueFile made(::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    if (made) ::DeleteFileA(probe.c_str());
    return made.IsValid();
}

// MX's users may write mosswin.ini but not create files in the Windows folder:
// the working copy is made in the temporary folder, and the commit rewrites
// mosswin.ini in place, keeping the file itself.
TEST_F(ProfileEditTest, WhereTheFolderRefusesNewFilesTheFileIsRewrittenInPlace) {
    const std::string folder = temp / "Windows";
    const std::string locked = folder + "\\mosswin.ini";
    WriteFileBytes(locked, original);
    // FRFX allows only reading and listing. If a file can still be made, full access is given back
    // with FA and the test is skipped.
    if (StopNewFilesIn(folder, "FRFX")) {
        StopNewFilesIn(folder, "FA");
        GTEST_SKIP() << "this account may create files in any folder (Wine run as root)";
    }
    {
        ProfileEdit edit(locked);
        EXPECT_TRUE(edit.Write("METRIC LOCATIONS", "PrivateMacros", "D:\\payload\\macros"));
        EXPECT_EQ(Bytes(locked), original) << "nothing reaches the file before the commit";
        EXPECT_EQ(edit.Commit(), 0u);
    }
    // Full access is given back so the folder is writable again.
    StopNewFilesIn(folder, "FA");

    char value[256] = {};
    ::GetPrivateProfileStringA("METRIC LOCATIONS", "PrivateMacros", "", value, sizeof value, locked.c_str());
    EXPECT_STREQ(value, "D:\\payload\\macros");
    char other[256] = {};
    ::GetPrivateProfileStringA("OTHER", "Kept", "", other, sizeof other, locked.c_str());
    EXPECT_STREQ(other, "yes");
    // The folder refused new files, so no temporary file may be found beside mosswin.ini.
    EXPECT_FALSE(FileExists(PartialCopyPath(locked)));
}

}  // namespace
