/*
 * Exercises the opened dialog through the shared fixture: a repeated layout pass, the Tab order,
 * Enter and Escape, both ways of closing, and the pointer over links. Each test opens the dialog
 * with Open(), then acts on it through Item, Click and PressKey or by sending window messages. It
 * then reads back either window geometry or the fixture's recorded platform messages, so a
 * question box shows up as one more entry in platform.messages.
 */
#include "dialog_fixture.h"
#include "ui/dialog_layout.h"

#include <vector>

TEST_F(DialogTest, SecondLayoutChangesNothing) {
    Open();
    RECT before{};
    ::GetWindowRect(Window(), &before);
    // Button places are recorded in client coordinates, so a shift of any single button fails the
    // test, not only a move of the outer window.
    std::vector<RECT> buttonsBefore;
    for (const int id : {kIdOk, kIdCancel, kIdHelp}) buttonsBefore.push_back(ClientRectOf(Item(id)));

    // LayoutDialog runs again on the already opened dialog's state and must leave the window and
    // every button exactly where they were.
    ASSERT_TRUE(LayoutDialog(State()));
    RECT after{};
    ::GetWindowRect(Window(), &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
    int i = 0;
    for (const int id : {kIdOk, kIdCancel, kIdHelp}) {
        const RECT now = ClientRectOf(Item(id));
        // i walks the same id list in the same order as the recording loop, so each button is
        // compared with its own earlier rectangle; streaming id names the one that moved.
        EXPECT_TRUE(::EqualRect(&now, &buttonsBefore[i++])) << id;
    }
}

TEST_F(DialogTest, TabFollowsTheDesignedOrderThroughTheFocusableControls) {
    // A log file is written before Open, and the expected walk includes the actions log link,
    // which the dialog shows only when such a log exists.
    WriteFileBytes(installation.LogPath(), "an earlier run\r\n");
    Open();
    // From Cancel round to Cancel again; only the chosen option takes part.
    const std::vector<int> expected = {kIdCancel, kIdOk, kIdOptionVuzo04, kIdHelp, kIdMossiniLink, kIdActionsLogLink};
    std::vector<int> walked;
    HWND control = Item(kIdCancel);
    // Six steps from Cancel visit each expected control once, and after the last step control must
    // have wrapped round to Cancel, so the order is a closed cycle.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        walked.push_back(::GetDlgCtrlID(control));
        control = ::GetNextDlgTabItem(Window(), control, FALSE);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(control, Item(kIdCancel));

    // After DIRI02 is clicked, Tab from OK must land on it rather than on VUZO04.
    Click(kIdOptionDiri02);
    EXPECT_EQ(::GetNextDlgTabItem(Window(), Item(kIdOk), FALSE), Item(kIdOptionDiri02))
        << "Tab enters the choice at the chosen edition";
}

TEST_F(DialogTest, EnterMeansOkAndEscapeMeansCancel) {
    Open();
    // The one scripted answer IDNO declines the OK command's question, so the dialog is still open
    // for the Escape step.
    platform.answers = {IDNO};
    // Enter is pressed while an option button, not OK, has focus, so the default command has to be
    // found by the dialog.
    PressKey(kIdOptionVuzo04, VK_RETURN);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION)) << "the OK command asked";

    PressKey(kIdOptionVuzo04, VK_ESCAPE);
    EXPECT_EQ(Window(), nullptr) << "closed";
    EXPECT_EQ(platform.messages.size(), 1u) << "no question on closing";
}

TEST_F(DialogTest, CancelAndTheCloseBoxCloseWithoutAWord) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        Open();
        if (closeBox) {
            // The dialog manager answers the close box by posting Cancel's click.
            ::SendMessageA(Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
            MSG message{};
            // The posted click is pumped through DispatchDialogMessage until the window is gone or
            // the queue is empty; without this loop the close would never be handled.
            while (Window() != nullptr && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchDialogMessage(State(), message);
            }
        } else {
            Click(kIdCancel);
        }
        EXPECT_EQ(Window(), nullptr);
        EXPECT_TRUE(platform.messages.empty());
    }
}

TEST_F(DialogTest, LinksShowThePointingHandWithItsHotSpotAtTheFingerTip) {
    Open();
    ICONINFO pointer{};
    ASSERT_TRUE(::GetIconInfo(State().linkCursor, &pointer)) << "the program's pointer";
    // GetIconInfo hands its bitmaps to the caller, so both are deleted at once, before any check
    // can fail.
    if (pointer.hbmMask != nullptr) ::DeleteObject(pointer.hbmMask);
    if (pointer.hbmColor != nullptr) ::DeleteObject(pointer.hbmColor);
    // fIcon false means the handle is a cursor, whose hot spot must sit at (12, 1).
    EXPECT_FALSE(pointer.fIcon);
    EXPECT_EQ(pointer.xHotspot, 12u);
    EXPECT_EQ(pointer.yHotspot, 1u);

    // The cursor is cleared before each send, so a link cursor left from the first pass cannot
    // satisfy the check for OK.
    for (const int id : {kIdMossiniLink, kIdOk}) {
        ::SetCursor(nullptr);
        const LRESULT handled = ::SendMessageA(Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Item(id)),
                                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // True only for the link: over the link WM_SETCURSOR must be handled and set the link
        // cursor, while over OK at least one of the two must fail.
        EXPECT_EQ(handled != 0 && ::GetCursor() == State().linkCursor, id == kIdMossiniLink) << id;
    }
}
