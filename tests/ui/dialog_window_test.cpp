#include "dialog_fixture.h"
#include "ui/dialog_controls.h"
#include "ui/dialog_layout.h"
#include "ui/gdi_scope.h"

#include <vector>

namespace {

RECT ClientRectOf(HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

void ExpectAt(const DialogState& state, HWND control, const TwipRect& place) {
    const RECT actual = ClientRectOf(control);
    EXPECT_EQ(actual.left, TwipsToPixels(place.left, state.dpiX));
    EXPECT_EQ(actual.top, TwipsToPixels(place.top, state.dpiY));
    EXPECT_EQ(actual.right - actual.left, TwipsToPixels(place.width, state.dpiX));
    EXPECT_EQ(actual.bottom - actual.top, TwipsToPixels(place.height, state.dpiY));
}

LOGFONTA FontOf(HWND control) {
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// A key as the message loop hands it to the dialog manager.
void PressKey(const DialogState& state, HWND target, WPARAM key) {
    MSG message{target, WM_KEYDOWN, key, 1, 0, {}};
    DispatchDialogMessage(state, message);
}

}  // namespace

TEST_F(DialogTest, LayoutPlacesTheRealWindowAsTheArithmeticSays) {
    Open();
    const auto measured = MeasureDialog(State());
    ASSERT_TRUE(measured);
    const auto expected = LayoutForm(*measured);
    ASSERT_TRUE(expected);
    if (State().dpiY == 96) {
        // Wine's "MS Sans Serif" at 9.75 pt: "A" is 16 pixels high, so U = 20.
        EXPECT_DOUBLE_EQ(measured->letterHeight, 240);
    }
    RECT client{};
    ::GetClientRect(Window(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(370 * expected->unit, State().dpiX));
    EXPECT_EQ(client.bottom, TwipsToPixels(270 * expected->unit, State().dpiY));
    ExpectAt(State(), Item(kIdOk), expected->ok);
    ExpectAt(State(), Item(kIdCancel), expected->cancel);
    ExpectAt(State(), Item(kIdHelp), expected->help);
    // The logo is the program's bitmap at its own size.
    EXPECT_FLOAT_EQ(expected->logo.width, static_cast<float>(PixelsToTwips(165, State().dpiX)));
    EXPECT_FLOAT_EQ(expected->logo.height, static_cast<float>(PixelsToTwips(34, State().dpiY)));
    EXPECT_FLOAT_EQ(State().logoPlace.left, expected->logo.left);
    EXPECT_FLOAT_EQ(State().band.width, expected->band.width);
    // Not moved by the layout: still at their designed twips.
    ExpectAt(State(), Item(kIdText3), {480, 4320, 6375, 255});
    ExpectAt(State(), Item(kIdFrame3), {240, 2160, 6975, 2055});
    ExpectAt(State(), Item(kIdOptionDiri02), {480, 2520, 6495, 255});
}

TEST_F(DialogTest, SecondLayoutChangesNothing) {
    Open();
    RECT before{};
    ::GetWindowRect(Window(), &before);
    std::vector<RECT> buttonsBefore;
    for (const int id : {kIdOk, kIdCancel, kIdHelp}) buttonsBefore.push_back(ClientRectOf(Item(id)));

    ASSERT_TRUE(LayoutDialog(State()));
    RECT after{};
    ::GetWindowRect(Window(), &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
    int i = 0;
    for (const int id : {kIdOk, kIdCancel, kIdHelp}) {
        const RECT now = ClientRectOf(Item(id));
        EXPECT_TRUE(::EqualRect(&now, &buttonsBefore[i++])) << id;
    }
}

TEST_F(DialogTest, TabFollowsTheDesignedOrderThroughTheFocusableControls) {
    WriteFileBytes(installation.LogPath(), "an earlier run\r\n");
    Open();
    // From Cancel round to Cancel again; only the chosen option takes part.
    const std::vector<int> expected = {kIdCancel, kIdOk, kIdOptionVuzo04, kIdHelp, kIdMossiniLink, kIdActionsLogLink};
    std::vector<int> walked;
    HWND control = Item(kIdCancel);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        walked.push_back(::GetDlgCtrlID(control));
        control = ::GetNextDlgTabItem(Window(), control, FALSE);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(control, Item(kIdCancel));

    Click(kIdOptionDiri02);
    EXPECT_EQ(::GetNextDlgTabItem(Window(), Item(kIdOk), FALSE), Item(kIdOptionDiri02))
        << "Tab enters the choice at the chosen edition";
}

TEST_F(DialogTest, EnterMeansOkAndEscapeMeansCancel) {
    Open();
    platform.answers = {IDNO};
    PressKey(State(), Item(kIdOptionVuzo04), VK_RETURN);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION)) << "the OK command asked";

    PressKey(State(), Item(kIdOptionVuzo04), VK_ESCAPE);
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

TEST_F(DialogTest, FontsAsDesigned) {
    Open();
    struct Case {
        int id;
        double points;
        bool bold;
        bool underlined;
    };
    const Case cases[] = {
        {kIdText1, 12, true, false},         {kIdText2, 8.25, true, false},     {kIdText4, 8.25, false, false},
        {kIdOptionDiri02, 9.75, false, false}, {kIdOk, 8.25, false, false},       {kIdFrame3, 8.25, false, false},
        {kIdMossiniLink, 8.25, false, true},  {kIdActionsLogLink, 8.25, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const LOGFONTA font = FontOf(Item(c.id));
        EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
        EXPECT_EQ(font.lfHeight, -static_cast<LONG>(c.points * State().dpiY / 72.0 + 0.5));
        EXPECT_EQ(font.lfWeight >= FW_BOLD, c.bold);
        EXPECT_EQ(font.lfUnderline != 0, c.underlined);
    }
}

TEST_F(DialogTest, LinksShowThePointingHandWithItsHotSpotAtTheFingerTip) {
    Open();
    ICONINFO pointer{};
    ASSERT_TRUE(::GetIconInfo(State().linkCursor, &pointer)) << "the program's pointer";
    if (pointer.hbmMask != nullptr) ::DeleteObject(pointer.hbmMask);
    if (pointer.hbmColor != nullptr) ::DeleteObject(pointer.hbmColor);
    EXPECT_FALSE(pointer.fIcon);
    EXPECT_EQ(pointer.xHotspot, 12u);
    EXPECT_EQ(pointer.yHotspot, 1u);

    for (const int id : {kIdMossiniLink, kIdOk}) {
        ::SetCursor(nullptr);
        const LRESULT handled = ::SendMessageA(Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Item(id)),
                                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(handled != 0 && ::GetCursor() == State().linkCursor, id == kIdMossiniLink) << id;
    }
}
