// The real help viewer on the built help file.

#include "dialog_fixture.h"
#include "probe/file_probes.h"
#include "probe/paths.h"
#include "probe/platform.h"
#include "probe/system_library.h"
#include "ui/dialog_commands.h"

#include <gtest/gtest.h>

namespace {

std::string HelpFileBesideProgram() { return HelpFilePath(FolderOf(PROGRAM_PATH)); }

void CloseAllHelpWindows() {
    constexpr UINT kCloseAll = 0x12;  // HH_CLOSE_ALL
    using HtmlHelpAFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    Win32Platform system;
    const auto htmlHelp = BindSystemFunction<HtmlHelpAFunction>(system, "hhctrl.ocx", "HtmlHelpA");
    if (htmlHelp != nullptr) htmlHelp(nullptr, nullptr, kCloseAll, 0);
}

}  // namespace

// The Help button's own request, with the context number the dialog sends, to the
// real viewer. Wine's viewer renders no page here (no Gecko): the page it
// navigated to shows only in its trace, which the CTest entry
// ui.help_button_opens_main_page reads by running this test with WINEDEBUG=+htmlhelp.
TEST_F(DialogTest, HelpButtonOpensTheRealViewer) {
    const std::string built = HelpFileBesideProgram();
    ASSERT_TRUE(FileExists(built)) << built;
    const std::string helpFile = HelpFilePath(installation.payloadFolder);
    MakeFolders(FolderOf(helpFile));
    ASSERT_TRUE(::CopyFileA(built.c_str(), helpFile.c_str(), FALSE));
    platform.showHelpForReal = true;
    Open();

    Click(kIdHelp);
    ASSERT_EQ(platform.helpRequests.size(), 1u);
    EXPECT_TRUE(platform.messages.empty()) << "the viewer refused: " << platform.messages[0].text;
    CloseAllHelpWindows();
}

// What the dialog's "Unable to open help file" box relies on.
TEST(HelpViewer, AnUnknownContextOpensNoWindow) {
    const std::string helpFile = HelpFileBesideProgram();
    ASSERT_TRUE(FileExists(helpFile)) << helpFile;
    Win32Platform platform;
    EXPECT_FALSE(platform.ShowHelpContext(nullptr, helpFile + ">MyDefault", 4711)) << "no page has that number";
    CloseAllHelpWindows();
}
