// The real program, started as a user starts it, on a prepared installation
// whose mosswin.ini lies in the prefix's Windows folder; driven from outside.

#include "activation/activation_run.h"
#include "activation/texts.h"
#include "dialog_fixture.h"
#include "probe/discovery.h"
#include "program_driver.h"
#include "support/mx_installation.h"
#include "ui/dialog_layout.h"
#include "ui/dialog_state.h"

#include <map>

namespace {

// One designed control: its text, client-area pixel rectangle and visibility, looked up by control
// id.
struct ExpectedControl {
    std::string text;
    RECT place;  // pixels in the client area
    bool visible;
};

// As designed, at 96 DPI: the design's twips at 15 to the pixel, and the
// buttons where the layout puts them when "A" measures 16 pixels (Wine's
// "MS Sans Serif"), U = 20 twips.
std::map<int, ExpectedControl> ExpectedControls() {
    // Places are twips over 15, each right or bottom edge being the rounded left or top plus the
    // rounded size: Help's 3360 / 15 = 224 plus 1120 / 15 ≈ 75 gives 299, and OK's 4720 / 15 ≈ 315
    // plus 75 gives 390. The log link starts hidden because no log exists before the run.
    return {
        {kIdText1, {"Corvane MX Customisation", {8, 24, 321, 49}, true}},
        {kIdText2, {"Active versions.", {32, 72, 129, 85}, true}},
        {kIdText4, {"MX version: 10.01 test", {32, 88, 361, 101}, true}},
        {kIdText5, {"Corvane MX customisation version: Not found", {32, 104, 361, 121}, true}},
        {kIdActionsLogLink, {"Existing actions log file", {368, 102, 481, 118}, false}},
        {kIdFrame3, {"Select the customisation  to activate, then click OK", {16, 144, 481, 281}, true}},
        {kIdOptionDiri02, {"Activate Corvane MX customisation DIRI02", {32, 168, 465, 185}, true}},
        {kIdOptionVuzo04, {"Activate Corvane MX customisation VUZO04", {32, 200, 465, 217}, true}},
        {kIdFrame4, {"", {32, 232, 465, 234}, true}},
        {kIdLabel1, {"Note: To restore the MX defaults for styles, macros and", {32, 240, 297, 257}, true}},
        {kIdMossiniLink, {"mosswin.ini", {294, 239, 351, 255}, true}},
        {kIdLabel3, {"file settings use:" + std::string(38, ' '), {352, 240, 433, 257}, true}},
        {kIdLabel4, {"Start > Control Panel > MX > Reset Configuration", {32, 256, 345, 273}, true}},
        {kIdText3, {"Technical support - mx.support@corvane.example", {32, 288, 457, 305}, true}},
        {kIdHelp, {"Help", {224, 324, 299, 347}, true}},
        {kIdOk, {"OK", {315, 324, 390, 347}, true}},
        {kIdCancel, {"Cancel", {405, 324, 480, 347}, true}},
    };
}

// LOGPIXELSY is the vertical DPI to which all the pixel places above are tied.
int ScreenDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

// The next message box of the program, once it shows.
HWND NextBox(const RunningProgram& program) {
    HWND box = nullptr;
    // All the program's boxes share one title, so this returns whichever box is up; it stays null
    // if none appears within WaitFor's default ten seconds.
    WaitFor([&] { return (box = FindDialog(program.ProcessId(), kCustomisationTitle)) != nullptr; });
    return box;
}

// Answers a box and waits until it has gone.
void Answer(const RunningProgram& program, HWND box, int button) {
    PostClick(::GetDlgItem(box, button));
    // Waits until the titled window is no longer this handle, so a following NextBox cannot find
    // the box that was just answered.
    WaitFor([&] { return FindDialog(program.ProcessId(), kCustomisationTitle) != box; });
}

}  // namespace

TEST(ProgramEndToEnd, ShowsTheInstallationActivatesTheChosenEditionAndRefreshes) {
    // Xvfb under Wine reports 96 DPI; the places below are in pixels at 96 DPI.
    ASSERT_EQ(ScreenDpi(), 96);
    MxInstallation installation;
    // The ini is written as the installation's standard text and any old backup removed, so the
    // backup check later sees only this run's copy.
    ScopedWindowsFolderFiles systemIni({"mosswin.ini", "mosswin.ini_cvcust"});
    WriteFileBytes(systemIni.PathOf("mosswin.ini"), installation.StandardIni());
    RemoveTree(systemIni.PathOf("mosswin.ini_cvcust"));

    RunningProgram program(installation.payloadFolder);
    HWND dialog = nullptr;
    // The handle is captured inside the polled lambda, so it holds the found dialog once WaitFor
    // succeeds.
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindDialog(program.ProcessId(), kDialogTitle)) != nullptr; }));

    RECT client{};
    ::GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 493);  // 7400 twips
    EXPECT_EQ(client.bottom, 360); // 5400 twips
    const auto expected = ExpectedControls();
    const auto controls = ReadControls(dialog);
    // The count catches missing controls, which the loop below, running only over existing ones,
    // cannot see.
    EXPECT_EQ(controls.size(), expected.size());
    for (const ControlView& control : controls) {
        SCOPED_TRACE(control.id);
        const auto found = expected.find(control.id);
        // An unknown id stops the test, since there is no design to compare it with.
        ASSERT_NE(found, expected.end());
        const ExpectedControl& design = found->second;
        EXPECT_EQ(control.text, design.text);
        EXPECT_EQ(control.visible, design.visible);
        EXPECT_EQ(control.place.left, design.place.left);
        EXPECT_EQ(control.place.top, design.place.top);
        EXPECT_EQ(control.place.right, design.place.right);
        EXPECT_EQ(control.place.bottom, design.place.bottom);
    }

    PostClick(::GetDlgItem(dialog, kIdOptionDiri02));
    // The check state is polled because PostClick returns before the click is handled; OK is
    // clicked only after the option is checked.
    ASSERT_TRUE(WaitFor([&] { return ::SendMessageA(::GetDlgItem(dialog, kIdOptionDiri02), BM_GETCHECK, 0, 0); }));
    PostClick(::GetDlgItem(dialog, kIdOk));
    HWND box = NextBox(program);
    ASSERT_NE(box, nullptr) << "confirmation";
    EXPECT_EQ(MessageBoxText(box),
              "Corvane MX customisation DIRI02 will be activated.\r\n"
              "(Refer to the help file for the actions performed.)\r\nContinue ?");
    // Yes lets the activation run; the summary that follows is answered with No, after which the
    // dialog must refresh itself.
    Answer(program, box, IDYES);
    box = NextBox(program);
    ASSERT_NE(box, nullptr) << "summary";
    EXPECT_NE(MessageBoxText(box).find("No errors encountered."), std::string::npos) << MessageBoxText(box);
    Answer(program, box, IDNO);

    const HWND status = ::GetDlgItem(dialog, kIdText5);
    // The status line and the log link change after the answer is handled, so both are polled
    // rather than read once.
    EXPECT_TRUE(WaitFor([&] { return WindowText(status) == "Corvane MX customisation version: DIRI02"; }));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(::GetDlgItem(dialog, kIdActionsLogLink)) != FALSE; }));

    const auto log = ReadFileBytes(installation.LogPath());
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("Action OK - "), std::string::npos);
    EXPECT_EQ(log->find("Action error - "), std::string::npos) << *log;
    EXPECT_NE(log->find("Finished"), std::string::npos);
    // The public styles file must now equal the DIRI02 payload's copy byte for byte.
    EXPECT_EQ(ReadFileBytes(installation.publicStylesFolder + "\\MXRoad.pss"),
              MxInstallation::PayloadContent(kEditionDiri02, "MXRoad.pss"));
    // The backup must hold the ini's text from before the run, the standard text written at the
    // start.
    EXPECT_EQ(ReadFileBytes(systemIni.PathOf("mosswin.ini_cvcust")), installation.StandardIni())
        << "the backup of the real mosswin.ini";

    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    // Closing with WM_CLOSE must end the process with code 0 within ten seconds.
    EXPECT_EQ(program.WaitForExit(10000), 0u);
}

TEST(ProgramEndToEnd, DiscoveryMessageComesBeforeTheDialogShows) {
    MxInstallation installation;
    ScopedWindowsFolderFiles systemIni({"mosswin.ini"});
    // With no ini, discovery fails and must report it before the dialog appears.
    RemoveTree(systemIni.PathOf("mosswin.ini"));

    RunningProgram program(installation.payloadFolder);
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = FindDialog(program.ProcessId(), kDiscoveryTitle)) != nullptr; }));
    EXPECT_EQ(MessageBoxText(box), "Can't find the MX ini file - Contact Orlimar");
    // Checked while the discovery box is still up, which is what proves the order of the two
    // windows.
    EXPECT_EQ(FindDialog(program.ProcessId(), kDialogTitle), nullptr) << "the dialog is not shown yet";
    PostClick(::GetDlgItem(box, IDOK));

    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindDialog(program.ProcessId(), kDialogTitle)) != nullptr; }));
    // The version lines and the disabled OK must reflect that discovery read nothing.
    EXPECT_EQ(WindowText(::GetDlgItem(dialog, kIdText4)), "MX version: Unknown");
    EXPECT_EQ(WindowText(::GetDlgItem(dialog, kIdText5)), "Corvane MX customisation version: Unknown");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, kIdOk))) << "no run on what discovery could not read";
    PostClick(::GetDlgItem(dialog, kIdCancel));
    EXPECT_EQ(program.WaitForExit(10000), 0u);
}
