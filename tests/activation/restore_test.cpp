// The restore: MX's own files and settings back from the backups that
// activation made, one setting at a time.

#include "activation/restore.h"

#include "activation/activation_run.h"
#include "probe/discovery.h"
#include "probe/file_probes.h"
#include "probe/profile_file.h"
#include "probe/text.h"
#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "support/held_file.h"
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"

#include <gtest/gtest.h>


namespace {

// The four menu file extensions of mxacchange16. ExpectMxsOwnFiles checks all four, and the
// expected log in LogsLikeARunAndEchoesEachEntry lists their restore lines in this same order.
constexpr const char* kMenuExtensions[] = {".mnu", ".mns", ".mnr", ".mnc"};

// An MX installation to activate and restore.
struct Workstation {
    // The installation is attached to this fixture's platform when the fixture is built, so every
    // Activate and RestoreNow call below goes through that one fake platform and adds to its
    // messages list.
    Workstation() { mx.Attach(platform); }

    // Discovers the installation for the given edition and activates it. The run's result is
    // thrown away, so the tests judge an activation only by what it leaves on disk.
    void Activate(const std::string& edition) {
        ActivateCustomisationVersion(mx.Discover(platform, edition), mx.payloadFolder, platform);
    }

    // Reads MX's configuration afresh rather than reusing the activation's state. When echo is
    // given, it receives each log entry as the restore writes it.
    RestoreResult RestoreNow(const TextOutput* echo = nullptr) {
        InstallationState state;
        EXPECT_TRUE(ReadMxConfiguration(state, platform));
        // Clearing here drops the messages left by earlier activations, so checks such as "a
        // restore asks nothing" count only what the restore itself shows.
        platform.messages.clear();
        return RestoreMxFromBackups(state, mx.payloadFolder, platform, echo);
    }

    // A file that can't be read comes back as "<missing>". A failed comparison then prints that
    // word instead of stopping the test.
    std::string File(const std::string& path) const { return ReadFileBytes(path).value_or("<missing>"); }

    // MX's content is expected in its two style files, in defmods.txt and in the four mxacchange16
    // menu files. These are the files every activation backs up.
    void ExpectMxsOwnFiles() const {
        for (const char* file : {"MXRoad.pss", "MXRoad.fns"}) {
            EXPECT_EQ(File(mx.publicStylesFolder + "\\" + file), MxInstallation::MxContent(file)) << file;
        }
        EXPECT_EQ(File(mx.mossSysFolder + "\\defmods.txt"), MxInstallation::MxContent("defmods.txt"));
        for (const std::string extension : kMenuExtensions) {
            EXPECT_EQ(File(mx.menuFolder + "\\mxacchange16" + extension),
                      MxInstallation::MxContent("mxacchange16" + extension));
        }
    }

    MxInstallation mx;
    FakePlatform platform;
};

// MX's own mosswin.ini here lacks two of the eight settings: the restore
// removes them again, puts the others back, and keeps what else changed since.
TEST(Restore, AfterOneOrTwoActivationsMxsOwnFilesAndSettingsComeBack) {
    // With two activations (DIRI02, then VUZO04) the restore must still give back MX's content.
    // The second run therefore has to leave the first run's backups of MX's files as they were.
    for (const int activations : {1, 2}) {
        SCOPED_TRACE(activations);
        Workstation w;
        std::string ini = w.mx.StandardIni();
        // Erasing these two lines makes ProjectStyles and SUPPORT absent from MX's own
        // mosswin.ini. The restore must then delete them again rather than write back a value, and
        // the table below expects "<missing>" for both.
        for (const std::string line : {"ProjectStyles=old project styles\r\n", "SUPPORT=old support\r\n"}) {
            ini.erase(ini.find(line), line.size());
        }
        WriteFileBytes(w.mx.iniPath, ini);
        w.Activate(kEditionDiri02);
        if (activations == 2) w.Activate(kEditionVuzo04);
        ::WritePrivateProfileStringA("OTHER", "AddedLater", "kept", w.mx.iniPath.c_str());

        const RestoreResult result = w.RestoreNow();

        EXPECT_TRUE(result.completed);
        EXPECT_FALSE(result.errorsEncountered);
        EXPECT_FALSE(result.nothingToRestore);
        w.ExpectMxsOwnFiles();
        // The expected settings after the restore. nullptr marks PrivateStyles, whose value
        // depends on the temporary root and is built below. The OTHER keys show that settings
        // outside the eight are kept, including one added after the activation.
        const struct {
            const char* section;
            const char* key;
            const char* value;
        } settings[] = {
            {"METRIC LOCATIONS", "PrivateStyles", nullptr},  // filled in below: MX's own folders
            {"METRIC LOCATIONS", "ProjectStyles", "<missing>"},
            {MxInstallation::kChangeSection, "MODELTABLE", "old.mbl"},
            {MxInstallation::kChangeSection, "table", "old.tbl"},
            {MxInstallation::kChangeSection, "OUT_TABLE", "old.tbo"},
            {MxInstallation::kChangeSection, "SUPPORT", "<missing>"},
            {MxInstallation::kChangeSection, "DWGTEMPLATE", "old.dwt"},
            {"OTHER", "Key", "value"},
            {"OTHER", "AddedLater", "kept"},
        };
        for (const auto& s : settings) {
            SCOPED_TRACE(s.key);
            // With root "C:\t", for example, PrivateStyles is expected to read
            // "C:\t\Private\styles\", MX's own styles folder.
            const std::string expected = s.value ? s.value : w.mx.root + "\\Private\\styles\\";
            EXPECT_EQ(w.mx.ReadIni(s.section, s.key), expected);
        }
        EXPECT_EQ(w.mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), w.mx.root + "\\Private\\macros\\");
        // Backups stay for a later activation. The bitmap MX never had goes
        // again; the one that was there before stays (MX does not ship it, so
        // nothing was backed up of it).
        EXPECT_EQ(w.File(w.mx.publicStylesFolder + "\\MXRoad_original.pss"), MxInstallation::MxContent("MXRoad.pss"));
        // The ini backup also stays, so a later activation and restore can still take MX's
        // settings from it.
        EXPECT_TRUE(IsRegularFile(w.mx.windowsFolder + "\\mosswin.ini_cvcust"));
        EXPECT_FALSE(FileExists(w.mx.bitmapFolder + "\\Cvs_mx_16.bmp"));
        // The .cvadded marker that records the added bitmap goes together with the bitmap.
        EXPECT_FALSE(FileExists(w.mx.bitmapFolder + "\\Cvs_mx_16.bmp.cvadded"));
        EXPECT_EQ(w.File(w.mx.bitmapFolder + "\\Cvr_mx_16.bmp"), MxInstallation::PayloadContent("", "Cvr_mx_16.bmp"));
        InstallationState after;
        ASSERT_TRUE(ReadMxConfiguration(after, w.platform));
        // Once the customisation is gone, reading the configuration again finds no active version.
        // "Not found" is the same value the preview test's expected log shows for such an
        // installation.
        EXPECT_EQ(after.ActiveVersion, "Not found");
    }
}

// The restore's log begins with the same header a run writes. It then lists the files in a fixed
// order, the removed bitmap, and the three METRIC LOCATIONS settings before the five MXChange
// ones.
TEST(Restore, LogsLikeARunAndEchoesEachEntry) {
    Workstation w;
    w.Activate(kEditionVuzo04);
    std::string echo;
    const TextOutput echoSink = StringOutput(echo);

    w.RestoreNow(&echoSink);

    const std::string& ps = w.mx.publicStylesFolder;
    const std::string section = std::string("mosswin.ini [") + MxInstallation::kChangeSection + "]";
    // The date and time lines are compared exactly, so this test depends on the date and time the
    // fake platform reports.
    std::string expected =
        "CV MX customisation\r\n"
        "Date:  05-03-2026     Time:  02:07:09 PM\r\n"
        "Existing MX version: 10.01 test\r\n"
        "Existing Corvane MX customisation version: VUZO04\r\n"
        "Restoring MX's own files and settings from their backups\r\n"
        "\r\n"
        "Action OK - restore MXRoad.pss from MXRoad_original.pss in folder " + ps + "\r\n"
        "Action OK - restore MXRoad.fns from MXRoad_original.fns in folder " + ps + "\r\n"
        "Action OK - restore defmods.txt from defmods_original.txt in folder " + w.mx.mossSysFolder + "\r\n";
    for (const std::string extension : kMenuExtensions) {
        expected += "Action OK - restore mxacchange16" + extension + " from mxacchange16_original" + extension +
                    " in folder " + w.mx.menuFolder + "\r\n";
    }
    expected +=
        "Action OK - remove Cvs_mx_16.bmp from folder " + w.mx.bitmapFolder + ", which MX did not have\r\n"
        "Action OK - set mosswin.ini [METRIC LOCATIONS]PrivateMacros back to " + w.mx.root + "\\Private\\macros\\\r\n"
        "Action OK - set mosswin.ini [METRIC LOCATIONS]PrivateStyles back to " + w.mx.root + "\\Private\\styles\\\r\n"
        "Action OK - set mosswin.ini [METRIC LOCATIONS]ProjectStyles back to old project styles\r\n"
        "Action OK - set " + section + "MODELTABLE back to old.mbl\r\n"
        "Action OK - set " + section + "table back to old.tbl\r\n"
        "Action OK - set " + section + "OUT_TABLE back to old.tbo\r\n"
        "Action OK - set " + section + "SUPPORT back to old support\r\n"
        "Action OK - set " + section + "DWGTEMPLATE back to old.dwt\r\n"
        "\r\nFinished\r\n\r\n";
    EXPECT_EQ(w.File(w.mx.LogPath()), expected);
    // The echo carries the same entries as the log file, compared after WithNewlines, the same way
    // the preview test compares printed text with a log.
    EXPECT_EQ(echo, WithNewlines(expected));
    EXPECT_TRUE(w.platform.messages.empty()) << "a restore asks nothing";
}

// Without any backup the restore reports nothingToRestore and writes nothing. It doesn't even add
// to the log, so the earlier run's log content stays byte for byte.
TEST(Restore, WithoutAnyBackupThereIsNothingToRestoreAndNothingIsWritten) {
    Workstation w;
    WriteFileBytes(w.mx.LogPath(), "an earlier run\r\n");
    const std::string ini = w.File(w.mx.iniPath);

    const RestoreResult result = w.RestoreNow();

    EXPECT_TRUE(result.nothingToRestore);
    EXPECT_EQ(w.File(w.mx.LogPath()), "an earlier run\r\n");
    EXPECT_EQ(w.File(w.mx.iniPath), ini);
}

// MX holding one of its files, or a file that may not be replaced: the
// restore changes nothing at all, so that MX is never left half restored, and
// a later restore with MX closed does it all.
TEST(Restore, AFileThatCannotBeReplacedNowLeavesEverythingAsItIs) {
    // Each case blocks one file in its own way. A sharing violation comes from holding the live
    // file open without sharing, and access denied comes from making it read-only.
    const struct {
        const char* why;
        const char* file;
        const char* backup;
        DWORD error;
    } cases[] = {
        {"a style file MX holds open", "MXRoad.pss", "MXRoad_original.pss", ERROR_SHARING_VIOLATION},
        {"a read-only defaults file", "defmods.txt", "defmods_original.txt", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workstation w;
        w.Activate(kEditionDiri02);
        // defmods.txt lives in MX's MossSys folder, while the style files live in the public
        // styles folder.
        const std::string folder = std::string(c.file) == "defmods.txt" ? w.mx.mossSysFolder : w.mx.publicStylesFolder;
        const std::string live = folder + "\\" + c.file;
        const TreeSnapshot before = SnapshotTree(w.mx.root);
        RestoreResult result;
        {
            // held closes its handle when this block ends, so the file is released right after the
            // restore and before the checks.
            UniqueFile held;
            if (c.error == ERROR_SHARING_VIOLATION) held = HoldWithoutSharing(live);
            if (c.error == ERROR_ACCESS_DENIED) SetReadOnly(live, true);
            result = w.RestoreNow();
        }
        // Cleared in both cases; in the sharing case the file was never made read-only.
        SetReadOnly(live, false);

        EXPECT_TRUE(result.refusedWhileBlocked);
        EXPECT_TRUE(result.errorsEncountered);
        const std::string log = w.File(w.mx.LogPath());
        // The log names the Windows error number followed by its text, for example "(error 32: "
        // for ERROR_SHARING_VIOLATION and "(error 5: " for ERROR_ACCESS_DENIED.
        EXPECT_NE(log.find("Action error - restore " + std::string(c.file) + " from " + c.backup + " in folder " +
                           folder + " not attempted (error " + std::to_string(c.error) + ": "),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("Action error - nothing was restored: "), std::string::npos) << log;
        // No "Action OK" entry at all shows that the blocked file is found before any file or
        // setting is changed.
        EXPECT_EQ(log.find("Action OK"), std::string::npos) << log;
        TreeSnapshot after = SnapshotTree(w.mx.root);
        // The log is the only file the restore may write, so it is taken out of both snapshots
        // before they are compared.
        after.erase("\\Payload\\Actions_Log.txt");
        TreeSnapshot expected = before;
        expected.erase("\\Payload\\Actions_Log.txt");
        EXPECT_EQ(TreeDifferences(expected, after), "") << "nothing of MX's changed";
    }
}

// Where MX's own file is nowhere (its backup was deleted, or holds the
// customisation), the restore says so and ends with errors; the other files
// and the settings come back.
TEST(Restore, AFileWhoseOriginalIsGoneIsAnErrorAndTheRestComesBack) {
    Workstation w;
    w.Activate(kEditionDiri02);
    // Three backups are made unusable: two are deleted, and one is overwritten with another
    // edition's payload copy.
    RemoveTree(w.mx.mossSysFolder + "\\defmods_original.txt");
    RemoveTree(w.mx.menuFolder + "\\mxacchange16_original.mnu");
    WriteFileBytes(w.mx.publicStylesFolder + "\\MXRoad_original.fns",
                   MxInstallation::PayloadContent(kEditionVuzo04, "MXRoad.fns"));  // made by an older version

    const RestoreResult result = w.RestoreNow();

    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.errorsEncountered);
    const std::string log = w.File(w.mx.LogPath());
    for (const std::string& error : {
             "Action error - can't restore defmods.txt in folder " + w.mx.mossSysFolder +
                 ": MX's original of defmods.txt is not on this workstation (there is no backup defmods_original.txt)",
             "Action error - can't restore mxacchange16.mnu in folder " + w.mx.menuFolder +
                 ": MX's original of mxacchange16.mnu is not on this workstation (there is no backup "
                 "mxacchange16_original.mnu)",
             "Action error - can't restore MXRoad.fns in folder " + w.mx.publicStylesFolder +
                 ": its backup MXRoad_original.fns holds the customisation's copy, not MX's own",
         }) {
        EXPECT_NE(log.find(error + "\r\n"), std::string::npos) << error << "\nin\n" << log;
    }
    // defmods.txt keeps DIRI02's customised copy because its backup is gone, while MXRoad.pss and
    // the settings still come back despite the other errors.
    EXPECT_EQ(w.File(w.mx.mossSysFolder + "\\defmods.txt"), MxInstallation::PayloadContent("DIRI02", "defmods.txt"));
    EXPECT_EQ(w.File(w.mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(w.mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), w.mx.root + "\\Private\\macros\\");

    // Without mosswin.ini_cvcust the settings cannot come back either.
    w.Activate(kEditionDiri02);
    // Without the ini backup, the settings step fails. PrivateMacros then keeps the payload's
    // macros folder for DIRI02, as the activation set it.
    RemoveTree(w.mx.windowsFolder + "\\mosswin.ini_cvcust");
    EXPECT_TRUE(w.RestoreNow().errorsEncountered);
    EXPECT_NE(w.File(w.mx.LogPath()).find("Action error - can't restore the mosswin.ini settings: there is no backup "
                                          "mosswin.ini_cvcust in folder " + w.mx.windowsFolder + "\r\n"),
              std::string::npos);
    EXPECT_EQ(w.mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), w.mx.payloadFolder + "\\CVN_macros\\DIRI02");
}

// Files MX never had: the activation creates them and marks them so, and the
// restore removes them again, leaving MX as before the first activation. A
// workstation where only mosswin.ini was backed up still gets its settings back.
TEST(Restore, FilesMxNeverHadAreRemovedAndTheSettingsStillComeBack) {
    // Removing every file MX ships makes the activation create each one as a new file. The restore
    // must then delete them instead of copying anything back.
    Workstation w;
    for (const std::string& file : {w.mx.publicStylesFolder + "\\MXRoad.pss", w.mx.publicStylesFolder + "\\MXRoad.fns",
                                    w.mx.mossSysFolder + "\\defmods.txt"}) {
        RemoveTree(file);
    }
    for (const std::string extension : kMenuExtensions) RemoveTree(w.mx.menuFolder + "\\mxacchange16" + extension);
    RemoveTree(w.mx.bitmapFolder + "\\Cvr_mx_16.bmp");
    // Taken before the activation, so the comparison below holds the restore to the state before
    // the first activation.
    const TreeSnapshot before = SnapshotTree(w.mx.root);
    const std::string ini = w.File(w.mx.iniPath);
    w.Activate(kEditionVuzo04);
    ASSERT_EQ(w.File(w.mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::PayloadContent("VUZO04", "MXRoad.pss"));

    const RestoreResult result = w.RestoreNow();

    EXPECT_FALSE(result.nothingToRestore);
    EXPECT_FALSE(result.errorsEncountered) << w.File(w.mx.LogPath());
    EXPECT_NE(w.File(w.mx.LogPath()).find("Action OK - remove MXRoad.pss from folder " + w.mx.publicStylesFolder +
                                          ", which MX did not have\r\n"),
              std::string::npos);
    TreeSnapshot after = SnapshotTree(w.mx.root);
    // Left out of the comparison: the log, mosswin.ini (checked key by key below, not byte for
    // byte) and the ini backup, which stays after a restore.
    for (const char* ours : {"\\Payload\\Actions_Log.txt", "\\Windows\\mosswin.ini", "\\Windows\\mosswin.ini_cvcust"}) {
        after.erase(ours);
    }
    TreeSnapshot expected = before;
    expected.erase("\\Windows\\mosswin.ini");
    EXPECT_EQ(TreeDifferences(expected, after), "") << "MX's folders as before the activation";
    EXPECT_EQ(w.mx.ReadIni("METRIC LOCATIONS", "PrivateStyles"), w.mx.root + "\\Private\\styles\\");
    EXPECT_EQ(w.mx.ReadIni(MxInstallation::kChangeSection, "MODELTABLE"), "old.mbl");
}

// A mosswin.ini without an MXChange section: the run set only the three
// location settings, and the restore changes nothing else: no section and no
// key appears that MX did not have.
TEST(Restore, WithoutAnMxChangeSectionOnlyTheThreeLocationSettingsChange) {
    Workstation w;
    // StandardIni(false) gives an ini without the MXChange section, so the activation touches only
    // the three METRIC LOCATIONS settings.
    WriteFileBytes(w.mx.iniPath, w.mx.StandardIni(false));
    const std::string own = w.File(w.mx.iniPath);
    w.Activate(kEditionDiri02);

    EXPECT_FALSE(w.RestoreNow().errorsEncountered);

    // The ini backup is the reference. The restored file must have the same section names, the
    // same keys in the same order and the same values, so no section or key appears that MX did
    // not have.
    EXPECT_EQ(GetIniSectionNames(w.mx.iniPath), GetIniSectionNames(w.mx.windowsFolder + "\\mosswin.ini_cvcust"));
    for (const std::string& section : GetIniSectionNames(w.mx.iniPath)) {
        SCOPED_TRACE(section);
        const std::vector<std::string> keys = GetIniKeyNames(w.mx.iniPath, section);
        EXPECT_EQ(keys, GetIniKeyNames(w.mx.windowsFolder + "\\mosswin.ini_cvcust", section));
        for (const std::string& key : keys) {
            EXPECT_EQ(ReadIniValue(w.mx.iniPath, section, key),
                      ReadIniValue(w.mx.windowsFolder + "\\mosswin.ini_cvcust", section, key))
                << key;
        }
    }
}

}  // namespace
