// The real help viewer on the built help file, asked exactly as the Help button
// asks it (the button's request itself is checked with a recording platform).

#include "probe/file_probes.h"
#include "probe/platform.h"

#include <gtest/gtest.h>

namespace {

std::string HelpFileBesideProgram() {
    const std::string program = PROGRAM_PATH;
    return program.substr(0, program.rfind('\\')) + "\\CV_MX_Customisation_Help\\CV_MX_custom.chm";
}

void CloseAllHelpWindows() {
    constexpr UINT kCloseAll = 0x12;  // HH_CLOSE_ALL
    using HtmlHelpAFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    if (const HMODULE library = ::GetModuleHandleA("hhctrl.ocx")) {
        const auto htmlHelp =
            reinterpret_cast<HtmlHelpAFunction>(reinterpret_cast<void*>(::GetProcAddress(library, "HtmlHelpA")));
        if (htmlHelp != nullptr) htmlHelp(nullptr, nullptr, kCloseAll, 0);
    }
}

}  // namespace

// Wine's viewer renders no page here (no Gecko): the page it navigated to shows
// only in its trace, which the CTest entry ui.help_context_2000_opens_main_page
// reads by running this test with WINEDEBUG=+htmlhelp.
TEST(HelpViewer, TheHelpButtonsContextOpensAWindowAndUnknownContextsDoNot) {
    const std::string helpFile = HelpFileBesideProgram();
    ASSERT_TRUE(FileExists(helpFile)) << helpFile;
    Win32Platform platform;

    EXPECT_TRUE(platform.ShowHelpContext(nullptr, helpFile + ">MyDefault", 2000));
    EXPECT_FALSE(platform.ShowHelpContext(nullptr, helpFile + ">MyDefault", 4711)) << "no page has that number";
    CloseAllHelpWindows();
}
