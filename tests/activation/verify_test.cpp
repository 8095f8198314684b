// Verification: the workstation compared with what a successful activation
// leaves, item by item, changing nothing.

#include "activation/verify.h"

#include "activation/activation_run.h"
#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// An MX installation and a user whose local application-data folder is the
// test's own.
struct Workstation {
    // The user's local application-data folder is this test's temp folder, so VirtualStore checks
    // look there and not in a real profile.
    Workstation() {
        mx.Attach(platform);
        platform.localAppDataFolder = local.Path();
    }

    // Discovery reads the fixture's current state for the edition, and the activation then runs it
    // against the fake platform.
    void Activate(const std::string& edition) {
        ActivateCustomisationVersion(mx.Discover(platform, edition), mx.payloadFolder, platform);
    }

    // Verification of `edition`: the number of items that differ, and the lines.
    int Check(const std::string& edition, std::string& lines) {
        // State is discovered afresh on each check so that drift made after an activation is seen.
        InstallationState state = mx.Discover(platform, edition);
        // Cleared so that a second Check in one test holds only its own lines.
        lines.clear();
        // The return value is the count of differing items; the text goes to `lines`.
        return VerifyActivation(state, mx.payloadFolder, platform, StringOutput(lines));
    }

    // substr(2) drops the drive letter and colon. For example, C:\Windows gives
    // <local>\VirtualStore\Windows\mosswin.ini.
    std::string VirtualStoreCopy() const {
        return local / ("VirtualStore" + mx.windowsFolder.substr(2) + "\\mosswin.ini");
    }

    MxInstallation mx;
    FakePlatform platform;
    TempFolder local;
};

// Mixing Workstation into the gtest fixture lets TEST_F bodies call Activate and Check directly.
class Verify : public ::testing::Test, protected Workstation {};

TEST_F(Verify, AfterACleanRunEveryItemIsAsTheRunLeftItAndNothingChanges) {
    Activate(kEditionDiri02);
    // The snapshot is taken after the run, so any later difference could only come from
    // verification writing something.
    const TreeSnapshot before = SnapshotTree(mx.root);

    std::string lines;
    EXPECT_EQ(Check(kEditionDiri02, lines), 0) << lines;

    // An empty string means the two snapshots match entry for entry.
    EXPECT_EQ(TreeDifferences(before, SnapshotTree(mx.root)), "");
    const std::string& ps = mx.publicStylesFolder;
    for (const std::string& expected : std::vector<std::string>{
             "OK: MXRoad.pss in " + ps + " is the copy from " + mx.payloadFolder + "\\CVN_Styles\\DIRI02\n",
             "OK: Cvs_mx_16.bmp in " + mx.bitmapFolder + " is the copy from " + mx.payloadFolder +
                 "\\MXChange\\Bitmaps\n",
             "OK: mosswin.ini [METRIC LOCATIONS]PrivateMacros is " + mx.payloadFolder + "\\CVN_macros\\DIRI02\n",
             "OK: mosswin.ini [MXAcChange 16]table is " + mx.payloadFolder +
                 "\\MXChange\\CVN_Tables\\CVN_DIRI02 Survey.tbl\n",
             "Not checked: mosswin.ini [MXAcChange 16]DWGTEMPLATE: no drawing template exists\n",
             "OK: backup mxacchange16_original.mnc in " + mx.menuFolder + "\n",
             "OK: backup mosswin.ini_cvcust in " + mx.windowsFolder + "\n",
         }) {
        // Each expected line is searched for anywhere in the output; their order is not checked.
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\nin\n" << lines;
    }
    // 6 files, 7 settings checked, 8 backups, the VirtualStore.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 6 + 8 + 8 + 1);
}

// Each kind of drift after a clean run is exactly one difference, named.
TEST(VerifyDrift, EachKindOfDriftIsOneDifferenceThatSaysWhat) {
    // Each case gives a label, a drift applied after a clean run, and the one line expected to
    // report it.
    const struct {
        const char* why;
        std::function<void(Workstation&)> drift;
        std::function<std::string(const Workstation&)> line;
    } cases[] = {
        {"a changed file",
         [](Workstation& v) { WriteFileBytes(v.mx.mossSysFolder + "\\defmods.txt", "edited by hand"); },
         [](const Workstation& v) {
             return "Differs: defmods.txt in " + v.mx.mossSysFolder + " is not the copy from " + v.mx.payloadFolder +
                    "\\MX_sys\\DIRI02\n";
         }},
        {"a changed setting",
         [](Workstation& v) {
             ::WritePrivateProfileStringA("MXAcChange 16", "OUT_TABLE", "D:\\other.tbo", v.mx.iniPath.c_str());
         },
         [](const Workstation& v) {
             // The value found is quoted and the expected one is not, so an empty or spaced value
             // stays visible.
             return "Differs: mosswin.ini [MXAcChange 16]OUT_TABLE is \"D:\\other.tbo\", not " + v.mx.payloadFolder +
                    "\\MXChange\\CVN_Tables\\CVN_DIRI02 Export.tbo\n";
         }},
        {"a missing backup",
         [](Workstation& v) { RemoveTree(v.mx.publicStylesFolder + "\\MXRoad_original.fns"); },
         [](const Workstation& v) { return "Differs: no backup MXRoad_original.fns in " + v.mx.publicStylesFolder + "\n"; }},
        {"a setting removed",
         [](Workstation& v) {
             ::WritePrivateProfileStringA("METRIC LOCATIONS", "ProjectStyles", nullptr, v.mx.iniPath.c_str());
         },
         [](const Workstation& v) {
             // Writing a null value with WritePrivateProfileStringA deletes the key, which
             // verification reports as "not set".
             return "Differs: mosswin.ini [METRIC LOCATIONS]ProjectStyles is not set, not " + v.mx.mxFolder +
                    "\\AU_styles\\Austroads\n";
         }},
        {"a backup that holds the customisation's copy",
         [](Workstation& v) {
             // Even another edition's payload copy counts: a backup must hold MX's own file, not
             // anything of the customisation's.
             WriteFileBytes(v.mx.publicStylesFolder + "\\MXRoad_original.pss",
                            MxInstallation::PayloadContent("VUZO04", "MXRoad.pss"));
         },
         [](const Workstation& v) {
             return "Differs: backup MXRoad_original.pss in " + v.mx.publicStylesFolder +
                    " holds the customisation, not MX's own MXRoad.pss\n";
         }},
        {"a folder in a backup's place",
         [](Workstation& v) {
             // The backup file is replaced by a folder of the same name.
             RemoveTree(v.mx.publicStylesFolder + "\\MXRoad_original.fns");
             MakeFolders(v.mx.publicStylesFolder + "\\MXRoad_original.fns");
         },
         [](const Workstation& v) {
             return "Differs: MXRoad_original.fns in " + v.mx.publicStylesFolder +
                    " is a folder, not a backup of MXRoad.fns\n";
         }},
        {"what an ended run left half-made",
         [](Workstation& v) { WriteFileBytes(v.mx.mossSysFolder + "\\defmods_original.txt.cvpartial", "cut sh"); },
         [](const Workstation& v) {
             // Verification only reports the leftover .cvpartial file; it does not remove it.
             return "Differs: an ended run left defmods_original.txt.cvpartial in " + v.mx.mossSysFolder +
                    ": the next activation or restore removes it\n";
         }},
        {"a per-user copy of mosswin.ini in the VirtualStore",
         [](Workstation& v) { WriteFileBytes(v.VirtualStoreCopy(), "[LICINFO]\r\n"); },
         [](const Workstation& v) {
             return "Differs: a per-user copy of mosswin.ini is in " + v.VirtualStoreCopy() +
                    ": MX started by this user may read it instead of " + v.mx.iniPath + "\n";
         }},
    };
    // Each case gets a fresh, freshly activated Workstation, so drifts never add up and each must
    // give exactly one difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workstation fresh;
        fresh.Activate(kEditionDiri02);
        c.drift(fresh);

        std::string lines;
        EXPECT_EQ(fresh.Check(kEditionDiri02, lines), 1) << lines;
        // The line is built from `fresh`, because paths such as VirtualStoreCopy depend on that
        // workstation's own temp folder.
        EXPECT_NE(lines.find(c.line(fresh)), std::string::npos) << c.line(fresh) << "\nin\n" << lines;
    }
}

// With nothing activated, 6 files, 7 settings and 8 backups all differ, giving 21.
TEST_F(Verify, TheOtherEditionOrNoActivationAtAllDiffers) {
    std::string lines;
    // Nothing activated: no file is the payload's, no setting, no backup.
    EXPECT_EQ(Check(kEditionDiri02, lines), 6 + 7 + 8) << lines;

    Activate(kEditionDiri02);
    // The other edition: its own files and folders differ, the shared ones do not.
    EXPECT_EQ(Check(kEditionVuzo04, lines), 3 + 5) << lines;
    EXPECT_NE(lines.find("OK: mxacchange16.mnu in "), std::string::npos) << lines;
}

}  // namespace
