/*
 * Tests discovery of an installation from mosswin.ini in a Windows folder of each test's own. A
 * FakePlatform answers the Windows and system folder queries and records each message box in
 * messages. Each test writes the ini, calls ReadMxConfiguration or DiscoverInstallation, then
 * checks the InstallationState fields, the status texts and the messages. Preconditions are
 * checked in a fixed order: Windows folder, system folder, ini file, write access. Discovery stops
 * at the first one that fails and shows exactly one message. The free helpers DetectActiveVersion
 * and ParentFolder are tested on their own at the end.
 */
#include "probe/discovery.h"

#include "probe/paths.h"
#include "probe/system_folders.h"
#include "support/fake_platform.h"
#include "support/held_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// The "Version " key has a trailing space. Every folder value ends in a backslash that discovery
// strips. MXAcChange16 is the only section expected to become ChangeSection.
const char* const kTypicalIni =
    "[LICINFO]\r\n"
    "Version =MX 2004 (5.0.1)\r\n"
    "[DIRECTORIES]\r\n"
    "MossExec=D:\\Apps\\MX\\Exec\\\r\n"
    "MossSys=D:\\Apps\\MX\\Sys\\\r\n"
    "[METRIC LOCATIONS]\r\n"
    "PublicStyles=D:\\Apps\\MX\\Styles\\\r\n"
    "PrivateStyles=E:\\Payload\\CVN_styles\\VUZO04\r\n"
    "PrivateMacros=E:\\Payload\\CVN_macros\\VUZO04\r\n"
    "[MXAcChange16]\r\n"
    "MODELTABLE=old.mbl\r\n";

// A Windows folder of the test's own, holding mosswin.ini.
class DiscoveryTest : public ::testing::Test {
protected:
    // The folder is created so the ini can be written. windowsFolder is given with a trailing
    // backslash, and WindowsFolder is expected without it.
    DiscoveryTest() {
        MakeFolders(windows_);
        platform_.windowsFolder = windows_ + "\\";
    }

    void WriteIni(const std::string& content) { WriteFileBytes(IniPath(), content); }
    std::string IniPath() const { return windows_ + "\\mosswin.ini"; }

    TempFolder temp_;
    std::string windows_ = temp_ / "Windows";
    FakePlatform platform_;
    InstallationState state_;
};

}  // namespace

TEST_F(DiscoveryTest, ReadsTheWholeInstallationFromMosswinIni) {
    WriteIni(kTypicalIni);

    // ASSERT stops the test here, so the field checks never run against a discovery that stopped
    // early.
    ASSERT_TRUE(ReadMxConfiguration(state_, platform_));

    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(state_.WindowsFolder, windows_);
    EXPECT_EQ(state_.SystemFolder, StripTrailingBackslash(GetSystemFolder(platform_)));
    EXPECT_EQ(state_.MxIniPath, IniPath());
    EXPECT_EQ(state_.MxVersion, "MX 2004 (5.0.1)");
    EXPECT_EQ(state_.MossExecFolder, "D:\\Apps\\MX\\Exec");
    EXPECT_EQ(state_.MxFolder, "D:\\Apps\\MX");
    EXPECT_EQ(state_.MossSysFolder, "D:\\Apps\\MX\\Sys");
    EXPECT_EQ(state_.PublicStylesFolder, "D:\\Apps\\MX\\Styles");
    EXPECT_EQ(state_.PrivateStylesFolder, "E:\\Payload\\CVN_styles\\VUZO04");
    EXPECT_EQ(state_.PrivateMacrosFolder, "E:\\Payload\\CVN_macros\\VUZO04");
    // VUZO04 is taken from the PrivateMacros and PrivateStyles paths, which both contain it.
    EXPECT_EQ(state_.ActiveVersion, "VUZO04");
    EXPECT_EQ(state_.ChangeSection, "MXAcChange16");
    EXPECT_EQ(state_.SelectedVersion, "");
    EXPECT_EQ(MxVersionStatus(state_), "MX version: MX 2004 (5.0.1)");
    EXPECT_EQ(ActiveVersionStatus(state_), "Corvane MX customisation version: VUZO04");
}

// Each row makes one precondition fail. fieldsReached counts how many of the three path fields
// were set before discovery stopped. An empty Windows folder gives 0 and an empty system folder
// gives 1. A missing or read-only ini gives 3, because MxIniPath is already known by then.
TEST_F(DiscoveryTest, EachFailedPreconditionShowsItsMessageAndStopsThere) {
    const struct {
        const char* why;
        std::optional<std::string> windowsFolder;
        std::optional<std::string> systemFolder;
        bool writeIni;
        bool readOnly;
        const char* message;
        int fieldsReached;  // WindowsFolder, SystemFolder, MxIniPath
    } cases[] = {
        {"no Windows folder", "", std::nullopt, true, false, "Can't find the Windows Folder - Contact Orlimar", 0},
        {"no system folder", std::nullopt, "", true, false,
         "Can't find the Windows System Folder - Contact Orlimar", 1},
        {"no mosswin.ini", std::nullopt, std::nullopt, false, false, "Can't find the MX ini file - Contact Orlimar",
         3},
        {"read-only mosswin.ini (unprivileged only: Wine ignores it for root)", std::nullopt, std::nullopt, true,
         true, "You don't have write access to mosswin.ini - Check with your system administrator", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FakePlatform platform;
        // An empty windowsFolder makes the Windows folder query answer nothing. nullopt keeps the
        // test's own folder.
        platform.windowsFolder = c.windowsFolder ? *c.windowsFolder : windows_;
        if (c.systemFolder) platform.systemFolder = c.systemFolder;  // otherwise the real one
        // The ini is removed first, so a row with writeIni false starts with no file at all.
        RemoveTree(IniPath());
        if (c.writeIni) WriteIni(kTypicalIni);
        if (c.readOnly) SetReadOnly(IniPath(), true);
        InstallationState state;
        // A sentinel value: any reading after the failed check would overwrite it.
        state.MxVersion = "earlier";

        EXPECT_FALSE(ReadMxConfiguration(state, platform));

        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, c.message);
        EXPECT_EQ(platform.messages[0].title, "Check for MX ini file");
        EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(state.MxVersion, "earlier") << "nothing is read after a failed precondition";
        // ActiveVersion stays empty, not "Not found", because detection never ran.
        EXPECT_EQ(state.ActiveVersion, "");
        EXPECT_EQ(!state.WindowsFolder.empty(), c.fieldsReached >= 1);
        EXPECT_EQ(!state.SystemFolder.empty(), c.fieldsReached >= 2);
        EXPECT_EQ(!state.MxIniPath.empty(), c.fieldsReached >= 3);
        // The read-only flag is cleared after each row so the next row can remove and rewrite the
        // file.
        SetReadOnly(IniPath(), false);
    }
}

TEST_F(DiscoveryTest, AWindowsFolderAtADriveRootFindsMosswinIniThere) {
    // Wine's C: is the prefix's drive_c, which the test account owns.
    const std::string rootIni = "C:\\mosswin.ini";
    WriteFileBytes(rootIni, kTypicalIni);
    // "C:\" is stripped to "C:", and the ini path is built as "C:" plus "\mosswin.ini", which
    // gives no doubled backslash.
    platform_.windowsFolder = "C:\\";

    const bool complete = ReadMxConfiguration(state_, platform_);
    // The file lies outside the temporary folder, so it is removed right after discovery, before
    // any check.
    RemoveTree(rootIni);

    EXPECT_TRUE(complete);
    EXPECT_EQ(state_.WindowsFolder, "C:");
    EXPECT_EQ(state_.MxIniPath, "C:\\mosswin.ini");
    EXPECT_EQ(state_.MxVersion, "MX 2004 (5.0.1)");
}

TEST_F(DiscoveryTest, MissingKeysReadAsEmptyAndLongValuesAreCut) {
    // Serial is the only LICINFO key, so Version is missing. PublicStyles is 1200 characters long,
    // and PrivateStyles ends in two backslashes.
    WriteIni("[LICINFO]\r\nSerial=1\r\n[METRIC LOCATIONS]\r\nPublicStyles=" + std::string(1200, 'p') +
             "\r\nPrivateStyles=D:\\Styles\\\\\r\n");

    ASSERT_TRUE(ReadMxConfiguration(state_, platform_));

    EXPECT_EQ(state_.MxVersion, "");
    EXPECT_EQ(MxVersionStatus(state_), "MX version: ");
    // The 1200 characters are cut to 999.
    EXPECT_EQ(state_.PublicStylesFolder, std::string(999, 'p'));
    EXPECT_EQ(state_.PrivateStylesFolder, "D:\\Styles\\") << "only one trailing backslash is removed";
    EXPECT_EQ(state_.MossExecFolder, "");
    EXPECT_EQ(state_.MxFolder, "") << "no parent can be derived from an empty MossExec";
    EXPECT_EQ(state_.ActiveVersion, "Not found");
    EXPECT_EQ(ActiveVersionStatus(state_), "Corvane MX customisation version: Not found");
    EXPECT_EQ(state_.ChangeSection, "");
}

TEST_F(DiscoveryTest, TheKeyWithItsTrailingSpaceMatchesHoweverTheFileSpacesIt) {
    // Decided by the profile service, which trims key names (Windows and Wine).
    for (const char* line : {"Version=5.0", "Version =5.0", "Version  = 5.0"}) {
        SCOPED_TRACE(line);
        WriteIni(std::string("[LICINFO]\r\n") + line + "\r\n");
        // state_ is shared between rounds, so each round has to overwrite MxVersion itself.
        ASSERT_TRUE(ReadMxConfiguration(state_, platform_));
        EXPECT_EQ(state_.MxVersion, "5.0");
    }
}

TEST_F(DiscoveryTest, TheFirstMatchingSectionWinsAndNoMatchKeepsTheEarlierName) {
    // The match ignores case. The first matching name in file order wins, so mxacchange2004 is
    // chosen over MXAcChange16.
    WriteIni("[LICINFO]\r\n[Other]\r\n[mxacchange2004]\r\n[MXAcChange16]\r\n");
    ASSERT_TRUE(ReadMxConfiguration(state_, platform_));
    EXPECT_EQ(state_.ChangeSection, "mxacchange2004");

    // No section matches, and state_ is not reset between the calls, so ChangeSection keeps the
    // name found by the previous discovery.
    WriteIni("[LICINFO]\r\n[Other]\r\n");
    ASSERT_TRUE(ReadMxConfiguration(state_, platform_));
    EXPECT_EQ(state_.ChangeSection, "mxacchange2004");
}

// Windows takes "/" in paths as "\\": so does discovery, where MX's folders
// are read, so that the MX folder and the Public Styles folder are found.
TEST_F(DiscoveryTest, SlashesInFolderValuesAreReadAsBackslashes) {
    // MossSys mixes both separators. The trailing "/" on MossExec and PublicStyles must be
    // stripped just as a trailing backslash is.
    WriteIni("[DIRECTORIES]\r\nMossExec=C:/MX/Exec/\r\nMossSys=C:/MX\\Sys\r\n"
             "[METRIC LOCATIONS]\r\nPublicStyles=C:/MX/Public Styles/\r\nPrivateMacros=E:/Payload/CVN_macros/DIRI02\r\n");

    ASSERT_TRUE(ReadMxConfiguration(state_, platform_));

    EXPECT_EQ(state_.MossExecFolder, "C:\\MX\\Exec");
    EXPECT_EQ(state_.MxFolder, "C:\\MX");
    EXPECT_EQ(state_.MossSysFolder, "C:\\MX\\Sys");
    EXPECT_EQ(state_.PublicStylesFolder, "C:\\MX\\Public Styles");
    EXPECT_EQ(state_.ActiveVersion, "DIRI02");
}

// Discovery for the switches that only look needs to read mosswin.ini, not
// to write it; a program holding it has a reason of its own either way.
TEST_F(DiscoveryTest, ReadingNeedsNoWriteAccessAndAFileInUseIsToldAsSuch) {
    WriteIni(kTypicalIni);
    // On a read-only file, kToRead completes and kToChange reports kNoWriteAccess.
    SetReadOnly(IniPath(), true);
    EXPECT_EQ(DiscoverInstallation(state_, platform_, DiscoveryPurpose::kToRead), DiscoveryOutcome::kComplete);
    EXPECT_EQ(state_.MxVersion, "MX 2004 (5.0.1)");
    EXPECT_EQ(DiscoverInstallation(state_, platform_, DiscoveryPurpose::kToChange), DiscoveryOutcome::kNoWriteAccess);
    SetReadOnly(IniPath(), false);

    // The file stays held with no sharing until held is destroyed at the end of the test, so both
    // purposes below meet it in use.
    const UniqueFile held = HoldWithoutSharing(IniPath());
    for (const DiscoveryPurpose purpose : {DiscoveryPurpose::kToRead, DiscoveryPurpose::kToChange}) {
        // The messages are cleared each round, so exactly one message is counted per purpose.
        platform_.messages.clear();
        EXPECT_EQ(DiscoverInstallation(state_, platform_, purpose), DiscoveryOutcome::kMxIniInUse);
        ASSERT_EQ(platform_.messages.size(), 1u);
        EXPECT_EQ(platform_.messages[0].text,
                  "mosswin.ini is in use by another program - Close MX (or the program that holds it) and try again");
        EXPECT_EQ(platform_.messages[0].title, "Check for MX ini file");
    }
}

// Row two has VUZO04 in the macros path and diri02 in the styles path, yet answers DIRI02, so
// DIRI02 is checked in both paths before VUZO04. The code may sit anywhere in a path, as the
// "vuzo04\more" row shows. Shortened codes such as DIRI2 or VUZO4 match nothing.
TEST(EditionDetection, DIRI02IsTestedFirstInBothFoldersAndCaseIsIgnored) {
    const struct {
        const char* macros;
        const char* styles;
        const char* expected;
    } cases[] = {
        {"D:\\CVN_macros\\DIRI02", "D:\\CVN_styles\\VUZO04", "DIRI02"},
        {"D:\\CVN_macros\\VUZO04", "D:\\CVN_styles\\diri02", "DIRI02"},
        {"D:\\x\\VuZo04", "", "VUZO04"},
        {"", "D:\\x\\vuzo04\\more", "VUZO04"},
        {"D:\\x\\DIRI2", "D:\\VUZO4", "Not found"},
        {"", "", "Not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.macros) + " | " + c.styles);
        EXPECT_EQ(DetectActiveVersion(c.macros, c.styles), c.expected);
    }
}

// The result is everything before the last backslash. A backslash only at index 0, or no backslash
// at all, gives empty.
TEST(ParentFolder, IsEverythingBeforeTheLastBackslash) {
    EXPECT_EQ(ParentFolder("D:\\Apps\\MX\\Exec"), "D:\\Apps\\MX");
    EXPECT_EQ(ParentFolder("\\Exec"), "");
    EXPECT_EQ(ParentFolder("Exec"), "");
    EXPECT_EQ(ParentFolder(""), "");
}
