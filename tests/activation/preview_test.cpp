// The preview: the entries the following real run writes, predicted from
// checks that change nothing on disk.

#include "activation/preview.h"

#include "activation/activation_run.h"
#include "activation/run_effects.h"
#include "probe/text.h"
#include "run_expectations.h"
#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The preview's lines with the unchecked note taken off, and the count of notes.
std::string WithoutNotes(std::string text, int& notes) {
    const std::string note = kUncheckedNewFile;
    notes = 0;
    for (auto at = text.find(note); at != std::string::npos; at = text.find(note, at)) {
        text.erase(at, note.size());
        ++notes;
    }
    return text;
}

// Each case arranges the installation; the preview must then print what the
// run that follows writes, change nothing, and say so where it cannot check.
TEST(Preview, PrintsTheEntriesOfTheRunThatFollowsAndChangesNothing) {
    const struct {
        const char* why;
        std::function<void(const MxInstallation&)> arrange;
        int unchecked;  // entries that create a new file: the backups, and copies to new places
    } cases[] = {
        {"a clean installation: eight backups and the new toolbar bitmap are new files",
         [](const MxInstallation&) {}, 9},
        {"the edition's MXRoad.fns missing from the payload",
         [](const MxInstallation& m) { RemoveTree(m.payloadFolder + "\\CVN_Styles\\VUZO04\\MXRoad.fns"); }, 9},
        {"a read-only MXRoad.pss: its backup is made, its copy fails",
         [](const MxInstallation& m) { SetReadOnly(m.publicStylesFolder + "\\MXRoad.pss", true); }, 9},
        {"a backup from an earlier run stays",
         [](const MxInstallation& m) { WriteFileBytes(m.publicStylesFolder + "\\MXRoad_original.pss", "earlier"); },
         8},
        {"no Bitmaps folder in MX: both bitmap copies fail",
         [](const MxInstallation& m) { RemoveTree(m.bitmapFolder); }, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MxInstallation mx;
        FakePlatform platform;
        mx.Attach(platform);
        c.arrange(mx);
        InstallationState state = mx.Discover(platform, kEditionVuzo04);
        const TreeSnapshot before = SnapshotTree(mx.root);

        std::string preview;
        const bool errorsPredicted = PreviewActivation(state, mx.payloadFolder, platform, StringOutput(preview));

        EXPECT_EQ(TreeDifferences(before, SnapshotTree(mx.root)), "") << "the preview changed something";
        EXPECT_TRUE(platform.messages.empty());
        const RunResult run = ActivateCustomisationVersion(state, mx.payloadFolder, platform);
        int notes = 0;
        EXPECT_EQ(WithoutNotes(preview, notes), WithNewlines(ReadFileBytes(mx.LogPath()).value_or("")));
        EXPECT_EQ(notes, c.unchecked) << preview;
        EXPECT_EQ(errorsPredicted, run.errorsEncountered);
    }
}

// What the run would show in a box (its log cannot be written, MX's style
// folder is missing) goes to the platform as the run's own box would.
TEST(Preview, ForetellsTheRunsWarnings) {
    MxInstallation mx;
    FakePlatform platform;
    mx.Attach(platform);
    WriteFileBytes(mx.LogPath(), "an earlier run\r\n");
    SetReadOnly(mx.LogPath(), true);
    RemoveTree(mx.publicStylesFolder);
    const InstallationState state = mx.Discover(platform, kEditionDiri02);

    std::string preview;
    EXPECT_TRUE(PreviewActivation(state, mx.payloadFolder, platform, StringOutput(preview)));

    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, "Can't open the log file:\r\n" + mx.LogPath());
    const std::string missing = "Action error -  Public Styles folder does not exist: " + mx.publicStylesFolder;
    EXPECT_EQ(platform.messages[1].text, missing);
    EXPECT_EQ(WithNewlines(preview),
              WithNewlines(ExpectedLog("Not found", kEditionDiri02, {missing})));
    EXPECT_EQ(ReadFileBytes(mx.LogPath()), "an earlier run\r\n");
}

}  // namespace
