/*
 * Tests the small probes and text helpers that discovery and its actions use. Most tests work on
 * real files in a TempFolder or go through a FakePlatform whose folder fields answer the folder
 * queries and whose runs record each started program. Tables of rows carry a reason that
 * SCOPED_TRACE prints, so a failing row names itself. Some tests use the real Win32Platform, the
 * real system folder and its libraries, so they depend on the machine, or Wine, they run on.
 */
#include "probe/file_probes.h"
#include "probe/notepad.h"
#include "probe/paths.h"
#include "probe/profile_file.h"
#include "probe/system_library.h"
#include "probe/system_folders.h"
#include "probe/text.h"

#include "support/fake_platform.h"
#include "probe/unique_handle.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

// One row of a text-in, text-out table. why labels the row in failure output.
struct TextCase {
    const char* why;
    std::string input;
    std::string expected;
};

}  // namespace

TEST(FileExists, FindsFilesFoldersAndPatternsButNotWhatTheSearchServiceRejects) {
    TempFolder temp;
    MakeFolders(temp / "Styles");
    WriteFileBytes(temp / "Styles\\MXRoad.pss", "pss");

    // A folder counts as existing only without a trailing backslash. A wildcard counts when it
    // matches an entry. A drive root and the empty path both answer false.
    const struct {
        const char* why;
        std::string path;
        bool exists;
    } cases[] = {
        {"a file", temp / "Styles\\MXRoad.pss", true},
        {"a folder without trailing backslash", temp / "Styles", true},
        {"the same folder with a trailing backslash", temp / "Styles\\", false},
        {"a pattern matching an entry", temp / "Styles\\*.*", true},
        {"a pattern matching nothing", temp / "Styles\\*.dwg", false},
        {"a missing file", temp / "Styles\\MXRoad.fns", false},
        {"a drive root", "C:\\", false},
        {"the empty path", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
    }
}

// Only the final character is removed, and only when it is a backslash: "\\" becomes "\", and a
// final "/" stays.
TEST(StripTrailingBackslash, RemovesExactlyOneTrailingBackslash) {
    const TextCase cases[] = {
        {"a folder value", "D:\\Apps\\MX\\Styles\\", "D:\\Apps\\MX\\Styles"},
        {"two backslashes keep one", "D:\\Apps\\\\", "D:\\Apps\\"},
        {"a lone backslash", "\\", ""},
        {"a slash is not a backslash", "D:\\Apps/", "D:\\Apps/"},
        {"nothing to remove", "D:\\Apps", "D:\\Apps"},
        {"empty stays empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(StripTrailingBackslash(c.input), c.expected);
    }
}

TEST(WindowsAndSystemFolder, AnswerTheServicesTextOrEmptyWhenNothingFits) {
    FakePlatform platform;
    // With a fitting answer, the query returns the text unchanged, including the trailing
    // backslash of "C:\".
    platform.windowsFolder = "C:\\";
    platform.systemFolder = "D:\\Windows\\System32";
    EXPECT_EQ(GetWindowsFolder(platform), "C:\\") << "the caller removes the backslash, not the query";
    EXPECT_EQ(GetSystemFolder(platform), "D:\\Windows\\System32");

    platform.windowsFolder = std::string(255, 'W');  // does not fit 255 characters with its NUL
    platform.systemFolder = "";
    // A folder too long for the buffer and an empty answer both come back empty.
    EXPECT_EQ(GetWindowsFolder(platform), "");
    EXPECT_EQ(GetSystemFolder(platform), "");

    // Win32Platform must answer a non-empty folder for both queries.
    Win32Platform real;
    EXPECT_FALSE(GetWindowsFolder(real).empty());
    EXPECT_FALSE(GetSystemFolder(real).empty());
}

TEST(HasNoWriteAccess, ProbesWithoutChangingCreatingOrTruncating) {
    TempFolder temp;
    const std::string file = temp / "mosswin.ini";
    WriteFileBytes(file, "[LICINFO]\r\nVersion=9\r\n");

    EXPECT_FALSE(HasNoWriteAccess(file));
    // The probe must leave the file's bytes exactly as they were.
    EXPECT_EQ(ReadFileBytes(file), "[LICINFO]\r\nVersion=9\r\n");

    // A missing file counts as having no write access.
    EXPECT_TRUE(HasNoWriteAccess(temp / "missing.ini"));
    EXPECT_FALSE(FileExists(temp / "missing.ini")) << "probing must not create the file";
}

// Read-only files are writable for root under Wine: the suite runs unprivileged.
TEST(HasNoWriteAccess, TrueForReadOnlyAndForFilesHeldWithoutSharing) {
    TempFolder temp;
    const std::string readOnly = temp / "read-only.ini";
    WriteFileBytes(readOnly, "x");
    SetReadOnly(readOnly, true);
    EXPECT_TRUE(HasNoWriteAccess(readOnly));

    const std::string locked = temp / "locked.ini";
    WriteFileBytes(locked, "y");
    // Share mode 0 keeps any other open of the file failing until holder is destroyed.
    UniqueFile holder(::CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.IsValid());
    EXPECT_TRUE(HasNoWriteAccess(locked));
}

namespace {

// Sections named "S0001", "S0002", ... whose names take `nameChars` characters
// in the service's list (each name and its NUL).
std::string IniWithSectionNames(std::size_t nameChars, std::vector<std::string>& names) {
    // Each generated name is appended to names. The loop stops once the names plus one NUL each
    // reach nameChars, so the total can overshoot by up to one name. Each name takes 6 characters:
    // 6 gives only S0001, and 300 gives 50 sections.
    std::string ini;
    std::size_t used = 0;
    for (int i = 1; used < nameChars; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "S%04d", i);
        names.emplace_back(name);
        used += names.back().size() + 1;
        ini += "[" + names.back() + "]\r\nk=v\r\n";
    }
    return ini;
}

}  // namespace

TEST(GetIniSectionNames, ReadsEveryNameInFileOrderWhateverTheListsLength) {
    TempFolder temp;
    // 300 and 600 characters need the buffer doubled once and twice; 40,000 no
    // longer fits a signed 16-bit count.
    for (std::size_t chars : {6u, 300u, 600u, 40000u}) {
        SCOPED_TRACE(chars);
        std::vector<std::string> names;
        const std::string path = temp / ("sections" + std::to_string(chars) + ".ini");
        WriteFileBytes(path, IniWithSectionNames(chars, names));
        // Compared with names in the order they were written, so the file order must be kept.
        EXPECT_EQ(GetIniSectionNames(path), names);
    }
}

TEST(GetIniSectionNames, EmptyForNoSectionsOrNoFileAndCreatesNothing) {
    TempFolder temp;
    WriteFileBytes(temp / "empty.ini", "");
    WriteFileBytes(temp / "keys-only.ini", "a=b\r\nc=d\r\n");
    EXPECT_TRUE(GetIniSectionNames(temp / "empty.ini").empty());
    EXPECT_TRUE(GetIniSectionNames(temp / "keys-only.ini").empty());
    EXPECT_TRUE(GetIniSectionNames(temp / "missing.ini").empty());
    // Listing the sections of a missing file must not create it.
    EXPECT_FALSE(FileExists(temp / "missing.ini"));
}

TEST(GetIniSectionNames, PastTheCeilingKeepsTheWholeNamesThatFit) {
    TempFolder temp;
    std::vector<std::string> names;
    WriteFileBytes(temp / "big.ini", IniWithSectionNames(3000, names));

    // The ceiling of 1020 characters keeps only whole names. Each name takes 6, and the lower
    // bound of 1010 / 6 = 168 names, by integer division, leaves some slack at the end of the
    // list. Every kept name must match the written name at the same index, so no name is cut or
    // skipped.
    const auto kept = GetIniSectionNames(temp / "big.ini", 1020);
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), names.size());
    EXPECT_GE(kept.size(), 1010u / 6);
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], names[i]) << "name " << i;
}

TEST(PathText, JoinsFoldersButNeverAtTheDriveRootAndQuotesNotepadsArgument) {
    // The part is appended to the folder as given. An empty folder yields empty rather than a
    // rooted path.
    EXPECT_EQ(JoinFolder("D:\\MX", "\\Bitmaps"), "D:\\MX\\Bitmaps");
    EXPECT_EQ(JoinFolder("", "\\Bitmaps"), "") << "an empty folder must not become \\Bitmaps";
    EXPECT_EQ(FolderOf("D:\\MX\\Exec\\mx.exe"), "D:\\MX\\Exec");
    // FolderOf gives empty when the only backslash is at index 0 and when there is none.
    EXPECT_EQ(FolderOf("\\MossExec"), "") << "the only backslash is the first character";
    EXPECT_EQ(FolderOf("MossExec"), "");
    EXPECT_EQ(FileNameOf("D:\\MX\\MXRoad_original.pss"), "MXRoad_original.pss");
    EXPECT_EQ(FileNameOf("MXRoad.pss"), "MXRoad.pss");
    // A path ending in a backslash has an empty file name.
    EXPECT_EQ(FileNameOf("D:\\MX\\"), "");
    EXPECT_EQ(NotepadCommandLine("C:\\My Files\\Actions_Log.txt"), "Notepad.exe \"C:\\My Files\\Actions_Log.txt\"");
    EXPECT_EQ(NotepadCommandLine("C:\\x.txt"), "Notepad.exe \"C:\\x.txt\"") << "quoted even without spaces";
    EXPECT_TRUE(ContainsIgnoringCase("D:\\Payload\\CVN_macros\\vuzo04", "VUZO04"));
    // A zero in place of the letter O must not match: only case is ignored.
    EXPECT_FALSE(ContainsIgnoringCase("D:\\Payload\\CVN_macros\\VUZ004", "VUZO04"));
    // \xe9 is a byte above 127 and passes through unchanged.
    EXPECT_EQ(UpperAscii("Diri02 -status \xe9"), "DIRI02 -STATUS \xe9") << "only ASCII letters change";
}

// Only a CR directly followed by LF is folded. In CR CR LF, the first CR stays and the pair
// becomes one newline.
TEST(WithNewlines, TurnsEachCrLfIntoOneNewlineAndLeavesLoneCharactersAlone) {
    const TextCase cases[] = {
        {"two lines", "a\r\nb", "a\nb"},
        {"a blank line", "\r\nFinished\r\n", "\nFinished\n"},
        {"a lone CR stays", "a\rb", "a\rb"},
        {"a lone LF stays", "a\nb", "a\nb"},
        {"CR at the end", "a\r", "a\r"},
        {"CR CR LF", "a\r\r\nb", "a\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(WithNewlines(c.input), c.expected);
    }
}

// Only a file is a backup: a folder, a pattern or nothing under that name is not.
TEST(IsRegularFile, TrueForFilesOnly) {
    TempFolder temp;
    WriteFileBytes(temp / "MXRoad_original.pss", "backup");
    // A folder named like a backup file must not count as one.
    MakeFolders(temp / "defmods_original.txt");
    WriteFileBytes(temp / "read-only.txt", "x");
    SetReadOnly(temp / "read-only.txt", true);
    const struct {
        const char* why;
        std::string path;
        bool regular;
    } cases[] = {
        {"a file", temp / "MXRoad_original.pss", true},
        {"a read-only file", temp / "read-only.txt", true},
        {"a folder with a file's name", temp / "defmods_original.txt", false},
        {"nothing", temp / "mosswin.ini_cvcust", false},
        {"a pattern matching a file", temp / "MXRoad_original.*", false},
        {"the empty path", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsRegularFile(c.path), c.regular) << c.path;
    }
}

TEST(ShowInNotepad, StartsTheSystemFoldersNotepadWithTheQuotedPath) {
    FakePlatform platform;
    // The system folder has a trailing backslash, and the expected path has a single backslash
    // before notepad.exe.
    platform.systemFolder = "C:\\windows\\system32\\";
    ShowInNotepad(platform, "C:\\windows\\mosswin.ini");
    ASSERT_EQ(platform.runs.size(), 1u);
    EXPECT_EQ(platform.runs[0].application, "C:\\windows\\system32\\notepad.exe");
    EXPECT_EQ(platform.runs[0].commandLine, "Notepad.exe \"C:\\windows\\mosswin.ini\"");

    // With no system folder, nothing is started, so the run count stays at one.
    platform.systemFolder = "";
    ShowInNotepad(platform, "C:\\windows\\mosswin.ini");
    EXPECT_EQ(platform.runs.size(), 1u) << "no search for a Notepad.exe that could be planted anywhere";
}

TEST(RunAndWait, WaitsForTheProgramAndReturnsAtOnceWhenItCannotStart) {
    TempFolder temp;
    Win32Platform platform;
    const std::string marker = temp / "marker.txt";
    const std::string cmd = GetSystemFolder(platform) + "\\cmd.exe";
    // ping -n 2 waits about a second before the marker is written. If RunAndWait returned early,
    // the marker would not exist yet when it is checked.
    platform.RunAndWait(cmd, "cmd.exe /c ping -n 2 127.0.0.1 >nul & echo done> \"" + marker + "\"");
    EXPECT_TRUE(FileExists(marker)) << "returned before the program ended";

    const auto start = std::chrono::steady_clock::now();
    // An empty application name with a program that cannot be found must return within 5 seconds
    // instead of waiting.
    platform.RunAndWait("", "NoSuchProgram-4711.exe \"" + marker + "\"");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// By full path in the system folder, never found by a search: a system folder
// without the library loads nothing, even when the library exists elsewhere.
TEST(LoadFromSystemFolder, LoadsTheSystemFoldersCopyOrNothing) {
    FakePlatform platform;
    // No systemFolder is set, so the real system folder is used. The loaded module's own file name
    // must lie in that folder.
    const HMODULE help = LoadFromSystemFolder(platform, "hhctrl.ocx");
    ASSERT_NE(help, nullptr);
    char loaded[MAX_PATH] = {};
    ::GetModuleFileNameA(help, loaded, MAX_PATH);
    EXPECT_TRUE(ContainsIgnoringCase(loaded, GetSystemFolder(platform) + "\\hhctrl.ocx")) << loaded;

    TempFolder empty;
    // An existing but empty folder: the load must fail even though comdlg32.dll exists in the real
    // system folder.
    platform.systemFolder = empty.Path();
    EXPECT_EQ(LoadFromSystemFolder(platform, "comdlg32.dll"), nullptr);
    platform.systemFolder = "";
    EXPECT_EQ(LoadFromSystemFolder(platform, "comdlg32.dll"), nullptr) << "no folder, no search";
}
