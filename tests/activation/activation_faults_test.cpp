// Runs where the system refuses something: a copy, a backup, a profile write,
// or where a folder value is missing; and runs that fail unexpectedly.

#include "activation/activation_run.h"
#include "activation/texts.h"

#include "probe/file_probes.h"
#include "probe/unique_handle.h"
#include "run_expectations.h"
#include "support/fake_platform.h"
#include "support/held_file.h"
#include "support/mx_installation.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// Splits the text at each CRLF. The text after the last CRLF becomes a final element, so a log
// ending in CRLF yields a trailing empty line on both sides of a comparison alike.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Compares logs line by line. An expected line ending in "(error N: " stands
// for any system description of error N: the wording is the system's own.
void ExpectLogMatches(const std::string& actual, const std::string& expected) {
    const std::vector<std::string> actualLines = Lines(actual), expectedLines = Lines(expected);
    // Both sides are split the same way, so equal line counts also confirm that the trailing line
    // breaks agree.
    ASSERT_EQ(actualLines.size(), expectedLines.size()) << actual;
    for (std::size_t i = 0; i < expectedLines.size(); ++i) {
        const std::string& want = expectedLines[i];
        const auto reason = want.rfind(" (error ");
        // An expected line is a pattern only when it contains " (error " and ends in ": ". For
        // example, "... failed (error 5: " matches any actual line that starts with exactly those
        // characters and ends in ")".
        if (reason != std::string::npos && want.size() >= 2 && want.compare(want.size() - 2, 2, ": ") == 0) {
            EXPECT_EQ(actualLines[i].substr(0, want.size()), want) << "line " << i;
            EXPECT_EQ(actualLines[i].back(), ')') << "line " << i;
            // The size check requires at least one character of description between the expected
            // prefix and the closing parenthesis.
            EXPECT_GT(actualLines[i].size(), want.size() + 1) << "line " << i << ": no description";
        } else {
            EXPECT_EQ(actualLines[i], want) << "line " << i;
        }
    }
}

class ActivationFaults : public ::testing::Test {
protected:
    // Each test gets its own MxInstallation attached to the FakePlatform, so a fault set up in one
    // test does not carry into the next.
    ActivationFaults() { mx.Attach(platform); }

    InstallationState Discover(const std::string& edition) {
        InstallationState state = mx.Discover(platform, edition);
        // Discovery can show message boxes. Clearing them leaves platform.messages holding only
        // what the activation itself shows.
        platform.messages.clear();
        return state;
    }

    RunResult Run(const std::string& edition, const TextOutput* echo = nullptr) {
        // Discovery runs inside each call, so the state handed to the activation reflects any
        // fault the test set up beforehand.
        return ActivateCustomisationVersion(Discover(edition), mx.payloadFolder, platform, echo);
    }

    // value_or turns a missing file into a readable placeholder, so a comparison against it fails
    // plainly instead of throwing.
    std::string Log() const { return ReadFileBytes(mx.LogPath()).value_or("<no log>"); }
    std::string File(const std::string& path) const { return ReadFileBytes(path).value_or("<missing>"); }

    MxInstallation mx;
    FakePlatform platform;
};

TEST_F(ActivationFaults, RefusedCopiesAreErrorsWithTheSystemsReason) {
    // The backups only read these files and succeed. Copying over them is refused, so three copies
    // log error 5, while both the live files and the new backups hold MX's content.
    SetReadOnly(mx.publicStylesFolder + "\\MXRoad.pss", true);
    SetReadOnly(mx.menuFolder + "\\mxacchange16.mnu", true);
    SetReadOnly(mx.bitmapFolder + "\\Cvr_mx_16.bmp", true);

    const RunResult result = Run(kEditionDiri02);

    // SuccessEntries gives every entry of a fully successful run, indexed by the k constants. Each
    // test overwrites only the entries its fault changes.
    std::vector<std::string> entries = SuccessEntries(mx, kEditionDiri02);
    const std::string payload = mx.payloadFolder;
    // The backups of the read-only files are made; only the replacing copies fail.
    entries[kCopyPss] = "Action error - copy MXRoad.pss from " + payload + "\\CVN_Styles\\DIRI02 to " +
                        mx.publicStylesFolder + " failed (error 5: ";
    entries[kCopyMenu] = "Action error - update the AutoCAD mnu file - copy mxacchange16.mnu from " + payload +
                         "\\MXChange\\Menu to " + mx.menuFolder + " failed (error 5: ";
    entries[kCopyCvr] = "Action error - add new toolbar bitmaps - copy Cvr_mx_16.bmp from " + payload +
                        "\\MXChange\\Bitmaps to " + mx.bitmapFolder + " failed (error 5: ";
    ExpectLogMatches(Log(), ExpectedLog("Not found", kEditionDiri02, entries));
    EXPECT_TRUE(result.errorsEncountered);
    // Only the summary's errors line is checked here. The rest of the summary text is covered by
    // the run tests.
    EXPECT_NE(platform.messages.at(0).text.find("\r\nErrors encountered.\r\n"), std::string::npos);
    EXPECT_EQ(File(mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(File(mx.publicStylesFolder + "\\MXRoad_original.pss"), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(File(mx.menuFolder + "\\mxacchange16.mnu"), MxInstallation::MxContent("mxacchange16.mnu"));
}

TEST_F(ActivationFaults, MissingBitmapFolderFailsBothBitmapCopies) {
    RemoveTree(mx.bitmapFolder);

    const RunResult result = Run(kEditionDiri02);

    std::vector<std::string> entries = SuccessEntries(mx, kEditionDiri02);
    for (const std::size_t index : {kCopyCvr, kCopyCvs}) {
        // Each failed copy's entry is its success text with the "Action OK - " prefix swapped for
        // "Action error - " and a failure suffix added.
        entries[index] = "Action error - " + entries[index].substr(std::string("Action OK - ").size()) +
                         " failed (error 3: ";
    }
    ExpectLogMatches(Log(), ExpectedLog("Not found", kEditionDiri02, entries));
    EXPECT_TRUE(result.errorsEncountered);
}

TEST_F(ActivationFaults, NoLiveFileIsReplacedWithoutABackup) {
    // Held open without sharing: the backup cannot read them.
    const std::string pss = mx.publicStylesFolder + "\\MXRoad.pss";
    const std::string mnu = mx.menuFolder + "\\mxacchange16.mnu";
    {
        const UniqueFile heldPss = HoldWithoutSharing(pss);
        const UniqueFile heldMnu = HoldWithoutSharing(mnu);

        const RunResult result = Run(kEditionVuzo04);

        EXPECT_TRUE(result.errorsEncountered);
        std::vector<std::string> entries = SuccessEntries(mx, kEditionVuzo04);
        const std::string payload = mx.payloadFolder;
        entries[kBackupPss] = "Action error - backing up MXRoad.pss to MXRoad_original.pss in folder " +
                              mx.publicStylesFolder + " failed (error 32: ";
        // When a backup fails, the copy that would replace the same live file is not tried at all,
        // so a live file is never overwritten while it has no backup.
        entries[kCopyPss] = "Action error - copy MXRoad.pss from " + payload + "\\CVN_Styles\\VUZO04 to " +
                            mx.publicStylesFolder + " not attempted: the live file has no backup MXRoad_original.pss";
        entries[kBackupMnu] = "Action error - backing up mxacchange16.mnu to mxacchange16_original.mnu in folder " +
                              mx.menuFolder + " failed (error 32: ";
        entries[kCopyMenu] = "Action error - update the AutoCAD mnu file - copy mxacchange16.mnu from " + payload +
                             "\\MXChange\\Menu to " + mx.menuFolder +
                             " not attempted: the live file has no backup mxacchange16_original.mnu";
        ExpectLogMatches(Log(), ExpectedLog("Not found", kEditionVuzo04, entries));
    }
    // After the handles close, the live files still hold MX's content and neither backup file was
    // created.
    EXPECT_EQ(File(pss), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(File(mnu), MxInstallation::MxContent("mxacchange16.mnu"));
    EXPECT_FALSE(FileExists(mx.publicStylesFolder + "\\MXRoad_original.pss"));
    EXPECT_FALSE(FileExists(mx.menuFolder + "\\mxacchange16_original.mnu"));

    // With a backup from an earlier run the backup action succeeds (the old
    // backup stays) and the copy is attempted, and fails on its own.
    WriteFileBytes(mx.publicStylesFolder + "\\MXRoad_original.pss", "earlier backup");
    // This time only the .pss is held, and a backup already exists, so the backup step reports
    // success and only the copy fails.
    const UniqueFile heldPss = HoldWithoutSharing(pss);
    Run(kEditionVuzo04);
    const std::vector<std::string> lines = Lines(Log());
    EXPECT_EQ(lines.at(6 + kBackupPss), SuccessEntries(mx, kEditionVuzo04)[kBackupPss]);
    EXPECT_EQ(lines.at(6 + kCopyPss).rfind("Action error - copy MXRoad.pss from ", 0), 0u);
    EXPECT_NE(lines.at(6 + kCopyPss).find(" failed (error 32: "), std::string::npos);
    // The existing backup is kept as it was, not remade from the held live file.
    EXPECT_EQ(File(mx.publicStylesFolder + "\\MXRoad_original.pss"), "earlier backup");
}

// A folder under a backup's name is no backup: the backup is an error and the
// live file keeps MX's own content.
TEST_F(ActivationFaults, AFolderInABackupsPlaceIsAnErrorAndTheLiveFileStays) {
    const struct {
        std::string folder;
        const char* file;
        const char* backup;
        std::size_t backupEntry;
        // mosswin.ini has no copy entry of its own, so for it only the backup entry changes.
        std::optional<std::size_t> copyEntry;  // the copy that replaces the live file, if any
    } cases[] = {
        {mx.publicStylesFolder, "MXRoad.pss", "MXRoad_original.pss", kBackupPss, kCopyPss},
        {mx.publicStylesFolder, "MXRoad.fns", "MXRoad_original.fns", kBackupFns, kCopyFns},
        {mx.mossSysFolder, "defmods.txt", "defmods_original.txt", kBackupDefmods, kCopyDefmods},
        {mx.menuFolder, "mxacchange16.mnu", "mxacchange16_original.mnu", kBackupMnu, kCopyMenu},
        {mx.windowsFolder, "mosswin.ini", "mosswin.ini_cvcust", kBackupIni, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backup);
        // A fresh installation for each case keeps one case's blocking folder out of the next
        // case. The shared mx only serves to locate the same folder below the new root.
        MxInstallation fresh;
        fresh.Attach(platform);
        // c.folder is a path inside mx. Cutting mx.root off its front and putting fresh.root in
        // its place names the same folder in the fresh installation.
        const std::string folder = fresh.root + c.folder.substr(mx.root.size());
        // A folder is created at the backup's own path, so no backup file can be written there.
        MakeFolders(folder + "\\" + c.backup);
        // value() throws if the live file is missing, which fails the case before the run starts.
        const std::string live = ReadFileBytes(folder + "\\" + c.file).value();
        InstallationState state = fresh.Discover(platform, kEditionDiri02);
        platform.messages.clear();

        const RunResult result = ActivateCustomisationVersion(state, fresh.payloadFolder, platform);

        EXPECT_TRUE(result.errorsEncountered);
        std::vector<std::string> entries = SuccessEntries(fresh, kEditionDiri02);
        const std::string okBackup = entries[c.backupEntry];
        entries[c.backupEntry] = "Action error - " + okBackup.substr(std::string("Action OK - ").size()) +
                                 " failed: a folder named " + c.backup + " is in the way";
        if (c.copyEntry) {
            const std::string okCopy = entries[*c.copyEntry];
            entries[*c.copyEntry] = "Action error - " + okCopy.substr(std::string("Action OK - ").size()) +
                                    " not attempted: the live file has no backup " + c.backup;
            EXPECT_EQ(ReadFileBytes(folder + "\\" + c.file), live) << "MX's own file must stay";
        }
        EXPECT_EQ(ReadFileBytes(fresh.LogPath()), ExpectedLog("Not found", kEditionDiri02, entries));
        // The blocking folder is neither removed nor replaced by the run.
        EXPECT_TRUE(FileExists(folder + "\\" + c.backup)) << "the folder is left alone";
    }
}

// After an activation a backup was deleted: the live file now holds the
// customisation, and backed up it would let a restore put the customisation
// back as if it were MX's. No backup is made, the entry says why, and the
// edition's copy still replaces the live file (nothing of MX's is lost).
TEST_F(ActivationFaults, ADeletedBackupIsNeverRemadeFromTheCustomisation) {
    const struct {
        std::string folder;
        const char* file;
        const char* backup;
        std::size_t backupEntry;
    } cases[] = {
        {mx.publicStylesFolder, "MXRoad.pss", "MXRoad_original.pss", kBackupPss},
        {mx.windowsFolder, "mosswin.ini", "mosswin.ini_cvcust", kBackupIni},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backup);
        MxInstallation fresh;
        fresh.Attach(platform);
        const std::string folder = fresh.root + c.folder.substr(mx.root.size());
        // The first run makes the backups. Deleting one afterwards leaves a live file that holds
        // DIRI02's content, with no copy of MX's own left to back up.
        ActivateCustomisationVersion(fresh.Discover(platform, kEditionDiri02), fresh.payloadFolder, platform);
        RemoveTree(folder + "\\" + c.backup);
        // This discovery finds DIRI02 active, which is why the expected header below names it as
        // the existing version.
        const InstallationState state = fresh.Discover(platform, kEditionVuzo04);
        platform.messages.clear();

        const RunResult result = ActivateCustomisationVersion(state, fresh.payloadFolder, platform);

        EXPECT_TRUE(result.errorsEncountered);
        std::vector<std::string> entries = SuccessEntries(fresh, kEditionVuzo04);
        entries[c.backupEntry] = "Action error - backing up " + std::string(c.file) + " to " + c.backup +
                                 " in folder " + folder + " failed: " + c.file +
                                 " already holds the customisation; MX's original of " + c.file +
                                 " is not on this workstation";
        EXPECT_EQ(ReadFileBytes(fresh.LogPath()), ExpectedLog("DIRI02", kEditionVuzo04, entries));
        // No backup is made from the customised file.
        EXPECT_FALSE(FileExists(folder + "\\" + c.backup));
        // In both cases MXRoad.pss still ends up with VUZO04's content. The mosswin.ini case never
        // touches it, and the .pss case copies over it without a new backup.
        EXPECT_EQ(ReadFileBytes(fresh.publicStylesFolder + "\\MXRoad.pss"),
                  MxInstallation::PayloadContent(kEditionVuzo04, "MXRoad.pss"));
    }
}

// What a run ended halfway left: files under their temporary names, cut
// short. The next run removes them, never takes one for a backup, and makes
// whole backups of MX's own files.
TEST_F(ActivationFaults, WhatAnEndedRunLeftIsRemovedAndNeverTakenForABackup) {
    const std::string pss = mx.publicStylesFolder + "\\MXRoad.pss";
    // Each leftover sits next to a backup or live file that the run writes, under the same name
    // plus .cvpartial, and holds truncated content.
    const std::string leftovers[] = {mx.publicStylesFolder + "\\MXRoad_original.pss.cvpartial", pss + ".cvpartial",
                                     mx.iniPath + ".cvpartial", mx.windowsFolder + "\\mosswin.ini_cvcust.cvpartial"};
    for (const std::string& leftover : leftovers) WriteFileBytes(leftover, "cut sh");

    const RunResult result = Run(kEditionDiri02);

    EXPECT_FALSE(result.errorsEncountered);
    // The log is exactly the ordinary successful one, so removing the leftovers adds no entry of
    // its own.
    EXPECT_EQ(Log(), ExpectedLog("Not found", kEditionDiri02, SuccessEntries(mx, kEditionDiri02)));
    for (const std::string& leftover : leftovers) EXPECT_FALSE(FileExists(leftover)) << leftover;
    // The backups hold MX's whole files, not the cut-short leftovers.
    EXPECT_EQ(File(mx.publicStylesFolder + "\\MXRoad_original.pss"), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(File(mx.windowsFolder + "\\mosswin.ini_cvcust"), mx.StandardIni());
}

TEST_F(ActivationFaults, RefusedProfileWritesAreErrorsAndTheRunGoesOn) {
    const InstallationState state = Discover(kEditionVuzo04);
    SetReadOnly(mx.iniPath, true);  // after discovery, which refuses such a file
    const std::string ini = File(mx.iniPath);

    const RunResult result = ActivateCustomisationVersion(state, mx.payloadFolder, platform);

    std::vector<std::string> entries = SuccessEntries(mx, kEditionVuzo04);
    // Every entry from kPrivateMacros through kSupport is a setting. Each becomes "Unable to set"
    // followed by the text that came after "set ".
    for (std::size_t i = kPrivateMacros; i <= kSupport; ++i) {
        entries[i] = "Action error - Unable to set " + entries[i].substr(std::string("Action OK - set ").size());
    }
    EXPECT_EQ(Log(), ExpectedLog("Not found", kEditionVuzo04, entries));
    EXPECT_TRUE(result.errorsEncountered);
    EXPECT_EQ(File(mx.iniPath), ini);
    // The mosswin.ini backup is still made and matches the untouched file, and the bitmap copies
    // that come after the settings still happen.
    EXPECT_EQ(File(mx.windowsFolder + "\\mosswin.ini_cvcust"), ini);
    EXPECT_EQ(File(mx.bitmapFolder + "\\Cvs_mx_16.bmp"), MxInstallation::PayloadContent("", "Cvs_mx_16.bmp"));
}

// A program that reads mosswin.ini and lets others read it too, but not write
// it (an editor, MX itself): the settings are written into the working copy,
// which cannot take mosswin.ini's place. No setting is reported done, each
// says why, and mosswin.ini is as it was.
TEST_F(ActivationFaults, SettingsThatCouldNotReachMosswinIniAreErrorsWithTheReason) {
    const InstallationState state = Discover(kEditionVuzo04);
    const std::string ini = File(mx.iniPath);
    RunResult result;
    {
        // GENERIC_READ with only FILE_SHARE_READ lets other programs read mosswin.ini, but refuses
        // any handle that asks for write or delete access while this one is open.
        const UniqueFile reader(::CreateFileA(mx.iniPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(reader);
        // The run happens inside the block, so the reader stays open throughout. result is
        // declared outside so that it survives the block.
        result = ActivateCustomisationVersion(state, mx.payloadFolder, platform);
    }

    EXPECT_TRUE(result.errorsEncountered);
    std::vector<std::string> entries = SuccessEntries(mx, kEditionVuzo04);
    for (std::size_t i = kPrivateMacros; i <= kSupport; ++i) {
        // Each setting entry keeps its own text and adds why mosswin.ini could not be replaced,
        // with the system's error and description.
        entries[i] = "Action error - Unable to set " + entries[i].substr(std::string("Action OK - set ").size()) +
                     " - mosswin.ini was not replaced (error 32: ";
    }
    ExpectLogMatches(Log(), ExpectedLog("Not found", kEditionVuzo04, entries));
    EXPECT_EQ(File(mx.iniPath), ini);
    // The working copy written next to mosswin.ini does not remain after the failed replacement.
    EXPECT_FALSE(FileExists(mx.iniPath + ".cvpartial"));
}

TEST_F(ActivationFaults, EmptyFolderValuesAreNeverUsedAsPathPrefixes) {
    std::string ini = mx.StandardIni();
    const auto replaceLine = [&ini](const std::string& from, const std::string& to) {
        const auto at = ini.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ini.replace(at, from.size(), to);
    };
    // MossSys is emptied and MossExec becomes a bare relative name, so neither yields a usable
    // folder.
    replaceLine("MossSys=" + mx.mossSysFolder + "\\\r\n", "MossSys=\r\n");
    replaceLine("MossExec=" + mx.mxFolder + "\\MossExec\\\r\n", "MossExec=MossExec\r\n");  // no parent folder
    WriteFileBytes(mx.iniPath, ini);
    // Relative to the current folder, a path built on an empty folder would name
    // the root of the fixture's drive.
    char previous[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    // From the fixture's root as current folder, a path built on an empty folder would land at the
    // root of the same drive. The final loop checks that it did not.
    ASSERT_TRUE(::SetCurrentDirectoryA(mx.root.c_str()));
    const RunResult result = Run(kEditionDiri02);
    ::SetCurrentDirectoryA(previous);

    std::vector<std::string> entries = SuccessEntries(mx, kEditionDiri02);
    entries[kBackupDefmods] = "Action error - backing up defmods.txt to defmods_original.txt - the MossSys folder is unknown";
    entries[kCopyDefmods] = "Action error - copy defmods.txt from " + mx.payloadFolder +
                            "\\MX_sys\\DIRI02 - the MossSys folder is unknown";
    entries[kProjectStyles] =
        "Action error - Unable to set mosswin.ini [METRIC LOCATIONS]ProjectStyles - can't find the Austroads folder.";
    entries[kCopyCvr] = "Action error - Can't update the toolbar bitmap Cvr_mx_16.bmp - the MX folder is unknown";
    entries[kCopyCvs] = "Action error - Can't update the toolbar bitmap Cvs_mx_16.bmp - the MX folder is unknown";
    // Without the MX folder, all menu backups and the menu copy are replaced by one error entry at
    // kBackupMnu.
    entries.erase(entries.begin() + kBackupMnu, entries.begin() + kCopyMenu + 1);
    entries.insert(entries.begin() + kBackupMnu, "Action error - Can't update the AutoCAD mnu file - the MX folder is unknown");
    EXPECT_EQ(Log(), ExpectedLog("Not found", kEditionDiri02, entries));
    EXPECT_TRUE(result.errorsEncountered);
    // The first two characters of the root are its drive letter and colon, such as "C:".
    const std::string driveRoot = mx.root.substr(0, 2);
    // None of the files or folders that an empty-folder path would have produced may appear at the
    // drive root.
    for (const char* stray : {"\\defmods.txt", "\\defmods_original.txt", "\\Bitmaps", "\\MXChangeAutoCAD",
                              "\\AU_styles"}) {
        EXPECT_FALSE(FileExists(driveRoot + stray)) << stray;
    }
}

// An echo that takes `goodEntries` entries and then fails like a closed console.
TextOutput FailingEcho(int goodEntries) {
    // left is the lambda's own copy and is decremented on each call. With goodEntries 3, calls one
    // to three pass and the fourth throws.
    return TextOutput([left = goodEntries](const std::string&) mutable {
        if (left-- <= 0) throw std::runtime_error("echo console closed");
    });
}

TEST_F(ActivationFaults, FailureDuringTheActionsEndsTheRunThroughItsErrorPath) {
    // The header is the first echoed text, so 1 + kPrivateStyles echoes succeed and the echo of
    // the PrivateStyles entry throws.
    const TextOutput echo = FailingEcho(1 + kPrivateStyles);  // the header and the entries before PrivateStyles

    const RunResult result = Run(kEditionDiri02, &echo);

    // completed is false when the run ends through its error path.
    EXPECT_FALSE(result.completed);
    std::vector<std::string> entries = SuccessEntries(mx, kEditionDiri02);
    // This keeps entries 0 through kPrivateStyles, because the PrivateStyles entry reached the log
    // just before its echo threw.
    entries.resize(kPrivateStyles + 1);  // PrivateStyles reached the log before its echo failed
    entries.push_back("An Error occurred in ActivateCustomisationVersion: \r\necho console closed");
    EXPECT_EQ(Log(), ExpectedLog("Not found", kEditionDiri02, entries));
    // There is exactly one box, the error. The summary that ends a completed run is never shown.
    ASSERT_EQ(platform.messages.size(), 1u);  // no summary
    EXPECT_EQ(platform.messages[0].text, "An Error occurred in ActivateCustomisationVersion: \r\necho console closed");
    EXPECT_EQ(platform.messages[0].title, kCustomisationTitle);
    EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // No program was started, so the log was not opened for viewing.
    EXPECT_TRUE(platform.runs.empty());
    // Done stays done: the settings reached mosswin.ini together, before their
    // entries were written. Nothing after the failure happened.
    EXPECT_EQ(mx.ReadIni("METRIC LOCATIONS", "PrivateStyles"), mx.payloadFolder + "\\CVN_styles\\DIRI02");
    EXPECT_EQ(mx.ReadIni("METRIC LOCATIONS", "ProjectStyles"), mx.mxFolder + "\\AU_styles\\Austroads");
    EXPECT_EQ(File(mx.menuFolder + "\\mxacchange16.mnu"), MxInstallation::MxContent("mxacchange16.mnu"));
}

TEST_F(ActivationFaults, FailureOfAnUnknownKindHasAFixedDescription) {
    RemoveTree(mx.publicStylesFolder);
    // With the public styles folder gone the run shows a warning box. Throwing an int from it
    // makes a failure that is no std::exception.
    platform.onMessage = [](const RecordedMessage& message) {
        if ((message.style & MB_ICONMASK) == MB_ICONWARNING) throw 42;
    };

    const RunResult result = Run(kEditionVuzo04);

    EXPECT_FALSE(result.completed);
    // The check was abandoned in its box: its entry was never written.
    const std::string error = "An Error occurred in ActivateCustomisationVersion: \r\nAn unknown error occurred.";
    EXPECT_EQ(Log(), ExpectedLog("Not found", kEditionVuzo04, {error}));
    // There are two boxes: the warning whose handler threw, then the error box with the fixed
    // description.
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text, error);
    EXPECT_EQ(platform.messages[1].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(ActivationFaults, FailureAfterTheLogIsClosedStillReturnsTrue) {
    platform.onMessage = [](const RecordedMessage& message) {
        // Only the Yes/No summary throws. By then every action has run and the log is finished.
        if ((message.style & MB_TYPEMASK) == MB_YESNO) throw std::runtime_error("no summary today");
    };

    const RunResult result = Run(kEditionVuzo04);

    // The run still reports completed and error-free, because the failure came after the log was
    // done.
    EXPECT_TRUE(result.completed);
    EXPECT_FALSE(result.errorsEncountered);
    EXPECT_EQ(Log(), ExpectedLog("Not found", kEditionVuzo04, SuccessEntries(mx, kEditionVuzo04)));
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text, "An Error occurred in ActivateCustomisationVersion: \r\nno summary today");
    // The summary's question was never answered, so no program was started.
    EXPECT_TRUE(platform.runs.empty());
}

}  // namespace
