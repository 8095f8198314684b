// The restore: MX's own files and settings back from the backups that
// activation made, one setting at a time.

#include "activation/restore.h"

#include "activation/activation_run.h"
#include "probe/discovery.h"
#include "probe/file_probes.h"
#include "probe/text.h"
#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr const char* kMenuExtensions[] = {".mnu", ".mns", ".mnr", ".mnc"};

// An MX installation to activate and restore.
struct Workstation {
    Workstation() { mx.Attach(platform); }

    void Activate(const std::string& edition) {
        ActivateCustomisationVersion(mx.Discover(platform, edition), mx.payloadFolder, platform);
    }

    RestoreResult RestoreNow(std::ostream* echo = nullptr) {
        InstallationState state;
        EXPECT_TRUE(ReadMxConfiguration(state, platform));
        platform.messages.clear();
        return RestoreMxFromBackups(state, mx.payloadFolder, platform, echo);
    }

    std::string File(const std::string& path) const { return ReadFileBytes(path).value_or("<missing>"); }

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
    for (const int activations : {1, 2}) {
        SCOPED_TRACE(activations);
        Workstation w;
        std::string ini = w.mx.StandardIni();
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
            const std::string expected = s.value ? s.value : w.mx.root + "\\Private\\styles\\";
            EXPECT_EQ(w.mx.ReadIni(s.section, s.key), expected);
        }
        EXPECT_EQ(w.mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), w.mx.root + "\\Private\\macros\\");
        // Backups stay for a later activation; the bitmaps MX never had stay too.
        EXPECT_EQ(w.File(w.mx.publicStylesFolder + "\\MXRoad_original.pss"), MxInstallation::MxContent("MXRoad.pss"));
        EXPECT_TRUE(IsRegularFile(w.mx.windowsFolder + "\\mosswin.ini_cvcust"));
        EXPECT_EQ(w.File(w.mx.bitmapFolder + "\\Cvs_mx_16.bmp"), MxInstallation::PayloadContent("", "Cvs_mx_16.bmp"));
        InstallationState after;
        ASSERT_TRUE(ReadMxConfiguration(after, w.platform));
        EXPECT_EQ(after.ActiveVersion, "Not found");
    }
}

TEST(Restore, LogsLikeARunAndEchoesEachEntry) {
    Workstation w;
    w.Activate(kEditionVuzo04);
    std::ostringstream echo;

    w.RestoreNow(&echo);

    const std::string& ps = w.mx.publicStylesFolder;
    const std::string section = std::string("mosswin.ini [") + MxInstallation::kChangeSection + "]";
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
    EXPECT_EQ(echo.str(), WithNewlines(expected));
    EXPECT_TRUE(w.platform.messages.empty()) << "a restore asks nothing";
}

TEST(Restore, WithoutAnyBackupThereIsNothingToRestoreAndNothingIsWritten) {
    Workstation w;
    WriteFileBytes(w.mx.LogPath(), "an earlier run\r\n");
    const std::string ini = w.File(w.mx.iniPath);

    const RestoreResult result = w.RestoreNow();

    EXPECT_TRUE(result.nothingToRestore);
    EXPECT_EQ(w.File(w.mx.LogPath()), "an earlier run\r\n");
    EXPECT_EQ(w.File(w.mx.iniPath), ini);
}

// A backup that is a folder is no backup; one that cannot be read is an error
// for that file alone; without mosswin.ini_cvcust the settings cannot come back.
TEST(Restore, WhatCannotBeRestoredIsAnErrorAndTheRestGoesOn) {
    Workstation w;
    w.Activate(kEditionDiri02);
    RemoveTree(w.mx.windowsFolder + "\\mosswin.ini_cvcust");
    MakeFolders(w.mx.windowsFolder + "\\mosswin.ini_cvcust");
    RemoveTree(w.mx.publicStylesFolder + "\\MXRoad_original.fns");  // as if MX never had MXRoad.fns
    SetReadOnly(w.mx.mossSysFolder + "\\defmods.txt", true);
    const std::string macros = w.mx.ReadIni("METRIC LOCATIONS", "PrivateMacros");

    const RestoreResult result = w.RestoreNow();

    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.errorsEncountered);
    const std::string log = w.File(w.mx.LogPath());
    EXPECT_NE(log.find("Action error - restore defmods.txt from defmods_original.txt in folder " +
                       w.mx.mossSysFolder + " failed (error 5: "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Action error - can't restore the mosswin.ini settings: there is no backup "
                       "mosswin.ini_cvcust in folder " + w.mx.windowsFolder + "\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("MXRoad.fns"), std::string::npos) << "no backup, no entry";
    EXPECT_EQ(w.File(w.mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
    EXPECT_EQ(w.File(w.mx.publicStylesFolder + "\\MXRoad.fns"), MxInstallation::PayloadContent("DIRI02", "MXRoad.fns"));
    EXPECT_EQ(w.mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), macros);
}

}  // namespace
