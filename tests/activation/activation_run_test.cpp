// End-to-end runs on real files: the MxInstallation fixture, the real copy and
// profile services, FakePlatform for boxes, clock and Notepad.

#include "activation/activation_run.h"
#include "activation/texts.h"

#include "probe/discovery.h"
#include "probe/file_probes.h"
#include "probe/profile_file.h"
#include "probe/text.h"
#include "run_expectations.h"
#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

class ActivationRun : public ::testing::Test {
protected:
    // Each test starts with an attached MxInstallation and the FakePlatform that records its
    // boxes, its program runs and its clock.
    ActivationRun() { mx.Attach(platform); }

    RunResult Run(const std::string& edition, const TextOutput* echo = nullptr) {
        const InstallationState state = mx.Discover(platform, edition);
        // Keeps the version that discovery found active before this run, so a test can check what
        // the run replaced.
        activeBefore = state.ActiveVersion;
        platform.messages.clear();
        return ActivateCustomisationVersion(state, mx.payloadFolder, platform, echo);
    }

    std::string Log() const { return ReadFileBytes(mx.LogPath()).value_or("<no log>"); }
    std::string File(const std::string& path) const { return ReadFileBytes(path).value_or("<missing>"); }

    std::string SummaryText(bool errors) const {
        // Builds the expected summary of a run whose log was written. Only the errors line depends
        // on the argument.
        return std::string("CV MX cutomisation activation complete.\r\n") +
               (errors ? "Errors encountered." : "No errors encountered.") +
               "\r\nActivation actions logged to file:\r\n" + mx.LogPath() + "\r\nDisplay actions log file?";
    }

    void ExpectOnlySummary(bool errors) const {
        // The summary must be the only box, a Yes/No question with an information icon.
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, SummaryText(errors));
        EXPECT_EQ(platform.messages[0].title, kCustomisationTitle);
        EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
    }

    MxInstallation mx;
    FakePlatform platform;
    std::string activeBefore;
};

// Both editions: every action succeeds, every file lands where it belongs.
TEST_F(ActivationRun, EverythingSucceedsForEitherEdition) {
    for (const std::string edition : {kEditionDiri02, kEditionVuzo04}) {
        SCOPED_TRACE(edition);
        // Each edition runs on its own fresh installation, so the second edition does not find the
        // first one's backups.
        MxInstallation fresh;
        fresh.Attach(platform);
        InstallationState state = fresh.Discover(platform, edition);
        platform.messages.clear();
        const std::string originalIni = File(fresh.iniPath);
        std::string echo;
        // Each echoed entry is appended to echo. It is expected to equal the log's text after
        // WithNewlines converts it.
        const TextOutput echoSink = StringOutput(echo);

        const RunResult result = ActivateCustomisationVersion(state, fresh.payloadFolder, platform, &echoSink);

        EXPECT_TRUE(result.completed);
        EXPECT_FALSE(result.errorsEncountered);
        const std::string expected = ExpectedLog("Not found", edition, SuccessEntries(fresh, edition));
        EXPECT_EQ(ReadFileBytes(fresh.LogPath()), expected);
        EXPECT_EQ(echo, WithNewlines(expected));
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text,
                  "CV MX cutomisation activation complete.\r\nNo errors encountered.\r\n"
                  "Activation actions logged to file:\r\n" + fresh.payloadFolder +
                      "\\Actions_Log.txt\r\nDisplay actions log file?");
        EXPECT_TRUE(platform.runs.empty());  // answered No

        const auto payloadFile = [&](const std::string& file) { return MxInstallation::PayloadContent(edition, file); };
        EXPECT_EQ(File(fresh.publicStylesFolder + "\\MXRoad.pss"), payloadFile("MXRoad.pss"));
        EXPECT_EQ(File(fresh.publicStylesFolder + "\\MXRoad.fns"), payloadFile("MXRoad.fns"));
        EXPECT_EQ(File(fresh.mossSysFolder + "\\defmods.txt"), payloadFile("defmods.txt"));
        // The backups hold MX's originals, while the live files hold the edition's payload.
        EXPECT_EQ(File(fresh.publicStylesFolder + "\\MXRoad_original.pss"), MxInstallation::MxContent("MXRoad.pss"));
        EXPECT_EQ(File(fresh.publicStylesFolder + "\\MXRoad_original.fns"), MxInstallation::MxContent("MXRoad.fns"));
        EXPECT_EQ(File(fresh.mossSysFolder + "\\defmods_original.txt"), MxInstallation::MxContent("defmods.txt"));
        EXPECT_EQ(File(fresh.windowsFolder + "\\mosswin.ini_cvcust"), originalIni);
        // All four menu files are backed up. Only the .mnu is then checked against the payload's
        // content.
        for (const std::string extension : {".mnu", ".mns", ".mnr", ".mnc"}) {
            EXPECT_EQ(File(fresh.menuFolder + "\\mxacchange16_original" + extension),
                      MxInstallation::MxContent("mxacchange16" + extension));
        }
        EXPECT_EQ(File(fresh.menuFolder + "\\mxacchange16.mnu"), MxInstallation::PayloadContent("", "mxacchange16.mnu"));
        EXPECT_EQ(File(fresh.bitmapFolder + "\\Cvr_mx_16.bmp"), MxInstallation::PayloadContent("", "Cvr_mx_16.bmp"));
        EXPECT_EQ(File(fresh.bitmapFolder + "\\Cvs_mx_16.bmp"), MxInstallation::PayloadContent("", "Cvs_mx_16.bmp"));

        // The three table settings share this prefix, and each adds its own suffix, such as tables
        // + ".mbl".
        const std::string tables = fresh.payloadFolder + "\\MXChange\\CVN_Tables\\CVN_" + edition;
        const struct {
            const char* section;
            const char* key;
            std::string value;
        } settings[] = {
            {"METRIC LOCATIONS", "PrivateMacros", fresh.payloadFolder + "\\CVN_macros\\" + edition},
            {"METRIC LOCATIONS", "PrivateStyles", fresh.payloadFolder + "\\CVN_styles\\" + edition},
            {"METRIC LOCATIONS", "ProjectStyles", fresh.mxFolder + "\\AU_styles\\Austroads"},
            {MxInstallation::kChangeSection, "MODELTABLE", tables + ".mbl"},
            {MxInstallation::kChangeSection, "table", tables + " Survey.tbl"},
            {MxInstallation::kChangeSection, "OUT_TABLE", tables + " Export.tbo"},
            {MxInstallation::kChangeSection, "SUPPORT", fresh.payloadFolder + "\\MXChange\\Support"},
            {MxInstallation::kChangeSection, "DWGTEMPLATE", "old.dwt"},  // no template anywhere: left alone
            {"OTHER", "Key", "value"},
        };
        for (const auto& setting : settings) EXPECT_EQ(fresh.ReadIni(setting.section, setting.key), setting.value);

        // The dialog's refresh now finds the edition active.
        InstallationState after;
        // Reading the configuration afresh shows whether the written settings are recognised as
        // the chosen edition.
        ASSERT_TRUE(ReadMxConfiguration(after, platform));
        EXPECT_EQ(after.ActiveVersion, edition);
        // Clears any boxes from this read before the next edition's run.
        platform.messages.clear();
    }
}

TEST_F(ActivationRun, LaterRunsKeepTheFirstBackupsAndReplaceTheLiveFiles) {
    const std::string originalIni = File(mx.iniPath);
    // The first run must succeed, so that the second run finds every backup already made.
    ASSERT_FALSE(Run(kEditionDiri02).errorsEncountered);
    const RunResult second = Run(kEditionVuzo04);

    EXPECT_FALSE(second.errorsEncountered);
    // Discovery before the second run found DIRI02 active, and the header names it as the existing
    // version.
    EXPECT_EQ(activeBefore, kEditionDiri02);
    EXPECT_EQ(Log(), ExpectedLog(kEditionDiri02, kEditionVuzo04, SuccessEntries(mx, kEditionVuzo04)));
    for (const char* file : {"MXRoad.pss", "MXRoad.fns"}) {
        EXPECT_EQ(File(mx.publicStylesFolder + "\\" + file), MxInstallation::PayloadContent(kEditionVuzo04, file));
    }
    EXPECT_EQ(File(mx.mossSysFolder + "\\defmods.txt"), MxInstallation::PayloadContent(kEditionVuzo04, "defmods.txt"));
    // The backups are still the first run's, holding MX's content and not DIRI02's.
    EXPECT_EQ(File(mx.publicStylesFolder + "\\MXRoad_original.pss"), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(File(mx.publicStylesFolder + "\\MXRoad_original.fns"), MxInstallation::MxContent("MXRoad.fns"));
    EXPECT_EQ(File(mx.mossSysFolder + "\\defmods_original.txt"), MxInstallation::MxContent("defmods.txt"));
    EXPECT_EQ(File(mx.menuFolder + "\\mxacchange16_original.mnu"), MxInstallation::MxContent("mxacchange16.mnu"));
    EXPECT_EQ(File(mx.windowsFolder + "\\mosswin.ini_cvcust"), originalIni);
    EXPECT_EQ(mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), mx.payloadFolder + "\\CVN_macros\\VUZO04");
}

TEST_F(ActivationRun, MissingPublicStylesFolderWarnsAndSkipsEveryAction) {
    RemoveTree(mx.publicStylesFolder);
    const std::string ini = File(mx.iniPath);

    const RunResult result = Run(kEditionDiri02);

    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.errorsEncountered);
    // The warning box shows the same text as the log's only entry.
    const std::string error = "Action error -  Public Styles folder does not exist: " + mx.publicStylesFolder;
    EXPECT_EQ(Log(), ExpectedLog("Not found", kEditionDiri02, {error}));
    // There are two boxes, the warning and then a summary with errors. Since no action ran,
    // mosswin.ini, its backup and the menu are untouched.
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, error);
    EXPECT_EQ(platform.messages[0].title, kCustomisationTitle);
    EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(platform.messages[1].text, SummaryText(true));
    EXPECT_EQ(File(mx.iniPath), ini);
    EXPECT_FALSE(FileExists(mx.windowsFolder + "\\mosswin.ini_cvcust"));
    EXPECT_EQ(File(mx.menuFolder + "\\mxacchange16.mnu"), MxInstallation::MxContent("mxacchange16.mnu"));
}

// One missing file at a time: its action's entry changes in place (or goes, for
// the menu backups), every other action still runs.
TEST_F(ActivationRun, AMissingFileChangesOnlyItsOwnEntry) {
    using Edit = std::function<void(const MxInstallation&, std::vector<std::string>&)>;
    // Builds an Edit that overwrites one entry with text computed from the fresh installation,
    // since its paths differ from case to case.
    const auto replace = [](std::size_t index, std::function<std::string(const MxInstallation&)> text) -> Edit {
        return [=](const MxInstallation& m, std::vector<std::string>& entries) { entries[index] = text(m); };
    };
    const struct {
        const char* why;
        std::string removed;  // below the fixture's root
        Edit edit;
        bool errors;
    } cases[] = {
        {"edition's MXRoad.fns missing from the payload", "Payload\\CVN_Styles\\VUZO04\\MXRoad.fns",
         replace(kCopyFns, [](const MxInstallation& m) {
             return "Action error - file to copy, MXRoad.fns does not exist in " + m.payloadFolder +
                    "\\CVN_Styles\\VUZO04";
         }),
         true},
        {"edition's defmods.txt missing", "Payload\\MX_sys\\VUZO04\\defmods.txt",
         replace(kCopyDefmods, [](const MxInstallation& m) {
             return "Action error - file to copy, defmods.txt does not exist in " + m.payloadFolder + "\\MX_sys\\VUZO04";
         }),
         true},
        {"MX has no defmods.txt: the copy still creates it", "MX\\MossSys\\defmods.txt",
         replace(kBackupDefmods,
                 [](const MxInstallation& m) { return "Action error - file defmods.txt does not exist in " + m.mossSysFolder; }),
         true},
        {"survey table missing", "Payload\\MXChange\\CVN_Tables\\CVN_VUZO04 Survey.tbl",
         replace(kSurveyTable, [](const MxInstallation& m) {
             return "Action error - Unable to set mosswin.ini [MXAcChange 16]table - File does not exist: " +
                    m.payloadFolder + "\\MXChange\\CVN_Tables\\CVN_VUZO04 Survey.tbl";
         }),
         true},
        {"support folder missing", "Payload\\MXChange\\Support",
         replace(kSupport, [](const MxInstallation& m) {
             return "Action error - Unable to set mosswin.ini [MXAcChange 16]SUPPORT - Folder does not exist: " +
                    m.payloadFolder + "\\MXChange\\Support";
         }),
         true},
        {"macro folders missing: still written", "Payload\\CVN_macros", [](const MxInstallation&, auto&) {}, false},
        {"payload menu missing: backups still made", "Payload\\MXChange\\Menu\\mxacchange16.mnu",
         replace(kCopyMenu, [](const MxInstallation& m) {
             return "Action error - Can't update the AutoCAD mnu file - File does not exist: " + m.payloadFolder +
                    "\\MXChange\\Menu\\mxacchange16.mnu";
         }),
         true},
        {"one bitmap missing", "Payload\\MXChange\\Bitmaps\\Cvs_mx_16.bmp",
         replace(kCopyCvs, [](const MxInstallation& m) {
             return "Action error - Can't update the toolbar bitmap - File does not exist: " + m.payloadFolder +
                    "\\MXChange\\Bitmaps\\Cvs_mx_16.bmp";
         }),
         true},
        {"a menu file MX does not have is passed over silently", "MX\\MXChangeAutoCAD\\mxacchange16.mns",
         [](const MxInstallation&, std::vector<std::string>& e) { e.erase(e.begin() + kBackupMns); }, false},
        {"no MXChangeAutoCAD folder: one entry for the menu, bitmaps still copied", "MX\\MXChangeAutoCAD",
         [](const MxInstallation& m, std::vector<std::string>& e) {
             e.erase(e.begin() + kBackupMnu, e.begin() + kCopyMenu + 1);
             e.insert(e.begin() + kBackupMnu,
                      "Action error - Can't update the AutoCAD mnu file - Folder does not exist: " + m.menuFolder);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MxInstallation fresh;
        fresh.Attach(platform);
        // c.removed is relative to the fixture root. RemoveTree deletes either a single file or a
        // whole folder.
        RemoveTree(fresh.root + "\\" + c.removed);
        const InstallationState state = fresh.Discover(platform, kEditionVuzo04);
        platform.messages.clear();

        const RunResult result = ActivateCustomisationVersion(state, fresh.payloadFolder, platform);

        std::vector<std::string> entries = SuccessEntries(fresh, kEditionVuzo04);
        c.edit(fresh, entries);
        EXPECT_EQ(ReadFileBytes(fresh.LogPath()), ExpectedLog("Not found", kEditionVuzo04, entries));
        EXPECT_EQ(result.errorsEncountered, c.errors);
        EXPECT_TRUE(result.completed);
        ASSERT_EQ(platform.messages.size(), 1u);
        // The errors line must start right where the first line ends, at the length of the
        // summary's opening sentence, which is where its CRLF begins.
        EXPECT_EQ(platform.messages[0].text.find(c.errors ? "\r\nErrors encountered.\r\n" : "\r\nNo errors encountered.\r\n"),
                  std::string("CV MX cutomisation activation complete.").size());
        // Where MX had no defmods.txt, the copy creates it.
        EXPECT_TRUE(FileExists(fresh.mossSysFolder + "\\defmods.txt"));
    }
}

TEST_F(ActivationRun, NoMXChangeSectionIsOneErrorAndNoSectionIsCreated) {
    // Passing false writes mosswin.ini without the MXAcChange section that the table and support
    // settings live in.
    WriteFileBytes(mx.iniPath, mx.StandardIni(false));

    const RunResult result = Run(kEditionDiri02);

    EXPECT_TRUE(result.errorsEncountered);
    std::vector<std::string> entries = SuccessEntries(mx, kEditionDiri02);
    // All entries from kModelTable through kSupport collapse into one error entry.
    entries.erase(entries.begin() + kModelTable, entries.begin() + kSupport + 1);
    entries.insert(entries.begin() + kModelTable,
                   "Action error - There is no MXChange section to update in the file : " + mx.iniPath);
    EXPECT_EQ(Log(), ExpectedLog("Not found", kEditionDiri02, entries));
    // No section whose name contains MXAcChange may have been created by the run.
    for (const std::string& name : GetIniSectionNames(mx.iniPath)) EXPECT_FALSE(ContainsIgnoringCase(name, "MXAcChange"));
}

TEST_F(ActivationRun, ProjectStylesNamesTheFirstAustroadsFolderFound) {
    const struct {
        const char* why;
        bool first;
        bool seventh;
        const char* expected;  // below the MX folder; nullptr: no folder
    } cases[] = {
        {"both: the first wins", true, true, "\\AU_styles\\Austroads"},
        {"only the 1989 edition", false, true, "\\AU_styles\\Austroads 7th Edition 1989"},
        {"neither", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MxInstallation fresh;
        fresh.Attach(platform);
        // Removing the first folder, adding the 1989 folder, or both, sets up each case's choice.
        if (!c.first) RemoveTree(fresh.mxFolder + "\\AU_styles\\Austroads");
        if (c.seventh) MakeFolders(fresh.mxFolder + "\\AU_styles\\Austroads 7th Edition 1989");
        const InstallationState state = fresh.Discover(platform, kEditionDiri02);

        const RunResult result = ActivateCustomisationVersion(state, fresh.payloadFolder, platform);

        std::vector<std::string> entries = SuccessEntries(fresh, kEditionDiri02);
        if (c.expected) {
            entries[kProjectStyles] = "Action OK - set mosswin.ini [METRIC LOCATIONS]ProjectStyles to " + fresh.mxFolder + c.expected;
            EXPECT_EQ(fresh.ReadIni("METRIC LOCATIONS", "ProjectStyles"), fresh.mxFolder + c.expected);
        } else {
            entries[kProjectStyles] =
                "Action error - Unable to set mosswin.ini [METRIC LOCATIONS]ProjectStyles - can't find the Austroads folder.";
            // With no Austroads folder found, the setting keeps the fixture's earlier value.
            EXPECT_EQ(fresh.ReadIni("METRIC LOCATIONS", "ProjectStyles"), "old project styles");
        }
        EXPECT_EQ(ReadFileBytes(fresh.LogPath()), ExpectedLog("Not found", kEditionDiri02, entries));
        // Only the case with no folder at all counts as an error.
        EXPECT_EQ(result.errorsEncountered, c.expected == nullptr);
    }
}

TEST_F(ActivationRun, DrawingTemplateUnderProgramFilesWinsAndNoneIsNoEntry) {
    const std::string apps = "C:\\Apps\\CV_ACAD\\templates\\VUZO04\\CV_ALL_BLOCKS.DWT";
    const std::string programFiles = "C:\\Program Files\\CV_ACAD\\templates\\VUZO04\\CV_ALL_BLOCKS.DWT";
    // These cases write real folders on drive C:, so they must not exist beforehand, or the cases
    // would find templates they did not create.
    ASSERT_FALSE(FileExists("C:\\Apps\\CV_ACAD")) << "left over from elsewhere";
    ASSERT_FALSE(FileExists("C:\\Program Files\\CV_ACAD")) << "left over from elsewhere";
    const struct {
        const char* why;
        bool inApps;
        bool inProgramFiles;
        std::string expected;  // empty: no entry, setting unchanged
    } cases[] = {
        {"neither", false, false, ""},
        {"only under C:\\Apps", true, false, apps},
        {"only under C:\\Program Files", false, true, programFiles},
        {"both: C:\\Program Files wins", true, true, programFiles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MxInstallation fresh;
        fresh.Attach(platform);
        std::optional<DriveCFile> appsTemplate, programFilesTemplate;
        if (c.inApps) appsTemplate.emplace(apps);
        // Each DriveCFile exists only for its own iteration. The checks after the loop confirm
        // that nothing remains on drive C:.
        if (c.inProgramFiles) programFilesTemplate.emplace(programFiles);
        // The other edition's template is never taken.
        DriveCFile otherEdition("C:\\Apps\\CV_ACAD\\templates\\DIRI02\\CV_ALL_BLOCKS.DWT");
        const InstallationState state = fresh.Discover(platform, kEditionVuzo04);

        const RunResult result = ActivateCustomisationVersion(state, fresh.payloadFolder, platform);

        std::vector<std::string> entries = SuccessEntries(fresh, kEditionVuzo04);
        // A template that is found adds one entry straight after kSupport. Without one there is no
        // entry, and DWGTEMPLATE keeps "old.dwt".
        if (!c.expected.empty()) {
            entries.insert(entries.begin() + kSupport + 1,
                           "Action OK - set mosswin.ini [MXAcChange 16]DWGTEMPLATE to " + c.expected);
        }
        EXPECT_EQ(ReadFileBytes(fresh.LogPath()), ExpectedLog("Not found", kEditionVuzo04, entries));
        EXPECT_EQ(fresh.ReadIni(MxInstallation::kChangeSection, "DWGTEMPLATE"), c.expected.empty() ? "old.dwt" : c.expected);
        // No case counts as an error, including the case with no template.
        EXPECT_FALSE(result.errorsEncountered);
    }
    EXPECT_FALSE(FileExists("C:\\Apps"));
    EXPECT_FALSE(FileExists("C:\\Program Files\\CV_ACAD"));
}

TEST_F(ActivationRun, UnwritableLogWarnsOnceEveryActionIsStillPerformedAndTheSummarySaysSo) {
    WriteFileBytes(mx.LogPath(), "an earlier run\r\n");
    // Read-only, the log cannot be opened, yet every action must still run.
    SetReadOnly(mx.LogPath(), true);

    const RunResult result = Run(kEditionDiri02);

    EXPECT_TRUE(result.completed);
    EXPECT_FALSE(result.errorsEncountered);
    // The earlier run's text is left untouched.
    EXPECT_EQ(Log(), "an earlier run\r\n");
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, "Can't open the log file:\r\n" + mx.LogPath());
    EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    // The summary does not name an older run's log as this run's record, nor
    // offer to show it.
    EXPECT_EQ(platform.messages[1].text,
              "CV MX cutomisation activation complete.\r\nNo errors encountered.\r\n"
              "Activation actions could not be logged to file:\r\n" + mx.LogPath());
    // The summary becomes an OK box with a warning icon, so there is no Yes answer that could open
    // the log.
    EXPECT_EQ(platform.messages[1].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_FALSE(result.logWritten);
    EXPECT_TRUE(platform.runs.empty());
    EXPECT_EQ(File(mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::PayloadContent(kEditionDiri02, "MXRoad.pss"));
    EXPECT_EQ(File(mx.bitmapFolder + "\\Cvs_mx_16.bmp"), MxInstallation::PayloadContent("", "Cvs_mx_16.bmp"));
    EXPECT_EQ(mx.ReadIni("METRIC LOCATIONS", "PrivateStyles"), mx.payloadFolder + "\\CVN_styles\\DIRI02");
}

TEST_F(ActivationRun, AnswerYesShowsTheCompleteLogInNotepadBeforeReturning) {
    // The platform answers Yes to the summary's question, which should start Notepad on the log.
    platform.answers = {IDYES};
    std::optional<std::string> logWhileShown;
    // Reads the log at the moment the program is started, to show that every entry was already
    // written by then.
    platform.onRun = [&](const RecordedRun&) { logWhileShown = ReadFileBytes(mx.LogPath()); };

    const RunResult result = Run(kEditionVuzo04);

    EXPECT_TRUE(result.completed);
    ASSERT_EQ(platform.runs.size(), 1u);
    // The path is quoted on the command line, so a payload folder with spaces still names one
    // file.
    EXPECT_EQ(platform.runs[0].commandLine, "Notepad.exe \"" + mx.LogPath() + "\"");
    EXPECT_TRUE(ContainsIgnoringCase(platform.runs[0].application, "\\notepad.exe"));
    EXPECT_EQ(logWhileShown, ExpectedLog("Not found", kEditionVuzo04, SuccessEntries(mx, kEditionVuzo04)));
}

}  // namespace
