/*
 * Builds the dialog's child controls from a table of designs measured in twips, converting each
 * place to pixels at the display's DPI and giving each control one of the state's fonts. It also
 * paints the white band, logo and rules, the owner-drawn links and the separator.
 * CreateDialogControls needs a fixed order: the DPI first, then fonts gauged on the note text,
 * then artwork, then the controls, because the conversions and WM_SETFONT read state.dpiX,
 * state.dpiY and state.fonts. Painting reads the state's band and logo places.
 */
#include "ui/dialog_controls.h"

#include "ui/dialog_design.h"
#include "ui/gdi_scope.h"
#include "ui/resources/resource_ids.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Chooses which of the state's fonts a control receives.
enum class FontKind { Dialog, Small, SmallBold, Title, Link };

// One row per control. Its place is in twips and is converted with the horizontal or vertical DPI
// as fits the axis.
struct ControlDesign {
    int id;
    const char* windowClass;
    std::string text;
    DWORD style;
    TwipRect place;  // in the dialog's client area
    FontKind font;
};

// A place inside Frame3, given from its corner.
TwipRect InFrame3(float left, float top, float width, float height) {
    // Only the corner moves. For example, InFrame3(240, 360, w, h) gives left kFrame3Left + 240
    // and top kFrame3Top + 360, with w and h unchanged.
    return {kFrame3Left + left, kFrame3Top + top, width, height};
}

// The note runs on into the mosswin.ini link, which covers its box's right end:
// the design's tightest line, the gauge for the small fonts.
constexpr const char* kNoteText = "Note: To restore the MX defaults for styles, macros and";
// Together with kMossiniLinkLeft, this sets the room the note has before the link covers it: 4175
// - 240 = 3935 twips inside Frame3.
constexpr float kNoteLeft = 240;
constexpr float kMossiniLinkLeft = 4175;

// Static text that neither wraps nor turns "&" into a mnemonic; each control starts its own group.
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
// Without WS_VISIBLE: the mosswin.ini link adds it, and the actions-log link stays hidden until
// the refresh shows it.
constexpr DWORD kLink = WS_CHILD | WS_GROUP | WS_TABSTOP | BS_OWNERDRAW;

// In keyboard (and stacking) order, except for two controls that take no focus
// and so leave the keyboard order alone: Label1 lies beneath the mosswin.ini
// link, which overlaps its right end, and the group Frame3 lies beneath
// everything it surrounds. Both are clipped by what lies above them.
std::vector<ControlDesign> DesignedControls() {
    // Controls are created in this order, so moving a row changes the tab and stacking order.
    // DIRI02 carries WS_GROUP and VUZO04 does not, which makes the two radio buttons one group.
    return {
        {kIdText1, "STATIC", "", kText, {120, 360, 4695, 375}, FontKind::Title},
        {kIdCancel, "BUTTON", "Cancel", kButton | BS_PUSHBUTTON, {6120, 4920, 1120, 340}, FontKind::Small},
        {kIdOk, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, {4800, 4920, 1120, 340}, FontKind::Small},
        {kIdText3, "STATIC", std::string("Technical support - ") + kSupportAddress, kText, {480, 4320, 6375, 255},
         FontKind::Small},
        {kIdText4, "STATIC", "MX:", kText, {480, 1320, 4935, 195}, FontKind::Small},
        {kIdOptionDiri02, "BUTTON", "Activate Corvane MX customisation DIRI02",
         WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON,
         InFrame3(240, 360, 6495, 255), FontKind::Dialog},
        {kIdOptionVuzo04, "BUTTON", "Activate Corvane MX customisation VUZO04",
         WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, InFrame3(240, 840, 6495, 255), FontKind::Dialog},
        // A frame only 30 twips high, there to draw a separator between the choice
        // and the note. A group box would draw its edge half a font height below its
        // top, outside so low a window, and an SS_ETCHEDHORZ static resizes itself,
        // so the line is drawn here (see DrawSeparator).
        {kIdFrame4, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_GROUP | SS_OWNERDRAW, InFrame3(240, 1320, 6495, 30),
         FontKind::Small},
        {kIdText5, "STATIC", "Corvane MX customisation:", kText, {480, 1560, 4935, 255}, FontKind::Small},
        {kIdText2, "STATIC", "Active versions.", kText, {480, 1080, 1455, 195}, FontKind::SmallBold},
        {kIdHelp, "BUTTON", "Help", kButton | BS_PUSHBUTTON, {3480, 4920, 1120, 340}, FontKind::Small},
        {kIdLabel3, "STATIC", "file settings use:" + std::string(38, ' '), kText, InFrame3(5040, 1440, 1215, 255),
         FontKind::Small},
        {kIdLabel4, "STATIC", "Start > Control Panel > MX > Reset Configuration", kText,
         InFrame3(240, 1680, 4695, 255), FontKind::Small},
        {kIdMossiniLink, "BUTTON", "mosswin.ini", kLink | WS_VISIBLE, InFrame3(kMossiniLinkLeft, 1420, 855, 240),
         FontKind::Link},
        {kIdLabel1, "STATIC", kNoteText, kText | WS_CLIPSIBLINGS, InFrame3(kNoteLeft, 1440, 3975, 255),
         FontKind::Small},
        // Hidden until the refresh finds the actions log.
        {kIdActionsLogLink, "BUTTON", "Existing actions log file", kLink, {5520, 1530, 1695, 240}, FontKind::Link},
        // The caption's two spaces are the design's, kept as it stands.
        {kIdFrame3, "BUTTON", "Select the customisation  to activate, then click OK",
         WS_CHILD | WS_VISIBLE | WS_GROUP | WS_CLIPSIBLINGS | BS_GROUPBOX, {kFrame3Left, kFrame3Top, 6975, 2055},
         FontKind::Small},
    };
}

// Small is resolved after the switch, so any value outside the named cases also gets the small
// font.
HFONT FontFor(const DialogState& state, FontKind kind) {
    switch (kind) {
        case FontKind::Dialog: return state.fonts.dialog.Get();
        case FontKind::SmallBold: return state.fonts.smallBold.Get();
        case FontKind::Title: return state.fonts.title.Get();
        case FontKind::Link: return state.fonts.link.Get();
        case FontKind::Small: break;
    }
    return state.fonts.small.Get();
}

void LoadArtwork(DialogState& state) {
    // Reset deletes any earlier bitmap. A failed load leaves the logo empty, which DrawLogo and
    // LogoSizeTwips treat as having no picture.
    state.logo.Reset(static_cast<HBITMAP>(
        ::LoadImageA(state.instance, MAKEINTRESOURCEA(IDB_AGENCY_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    // The cursor is held as a plain handle, with no owner to destroy it.
    state.linkCursor = ::LoadCursorA(state.instance, MAKEINTRESOURCEA(IDC_POINTING_HAND));
    // Without the program's own pointer, the system's hand still says "link".
    if (state.linkCursor == nullptr) state.linkCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
}

void ReadDisplayDpi(DialogState& state) {
    WindowDc screen(nullptr);
    // When no screen DC is available, or a value is not positive, the state keeps the DPI it
    // already held.
    if (screen.Get() == nullptr) return;
    const int dpiX = ::GetDeviceCaps(screen.Get(), LOGPIXELSX);
    const int dpiY = ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
    if (dpiX > 0) state.dpiX = dpiX;
    if (dpiY > 0) state.dpiY = dpiY;
}

}  // namespace

// Repositions an existing control at a twip place. Horizontal values use dpiX and vertical values
// use dpiY, and TRUE repaints the control at its new place.
void PlaceControl(const DialogState& state, int id, const TwipRect& place) {
    ::MoveWindow(::GetDlgItem(state.dialog, id), TwipsToPixels(place.left, state.dpiX),
                 TwipsToPixels(place.top, state.dpiY), TwipsToPixels(place.width, state.dpiX),
                 TwipsToPixels(place.height, state.dpiY), TRUE);
}

bool CreateDialogControls(DialogState& state) {
    // This must come first, because every twip conversion and font size below depends on the DPI.
    ReadDisplayDpi(state);
    // The width is the difference of two rounded pixel positions, not 3935 twips converted on its
    // own. That way it matches exactly where the note and the link will land.
    const TextGauge note{kNoteText, TwipsToPixels(kFrame3Left + kMossiniLinkLeft, state.dpiX) -
                                        TwipsToPixels(kFrame3Left + kNoteLeft, state.dpiX)};
    // Fonts must exist before the loop, because each control receives its font as soon as it is
    // created.
    state.fonts = CreateDialogFonts(state.dpiY, note);
    LoadArtwork(state);

    for (const ControlDesign& design : DesignedControls()) {
        const HWND control = ::CreateWindowExA(
            0, design.windowClass, design.text.c_str(), design.style, TwipsToPixels(design.place.left, state.dpiX),
            TwipsToPixels(design.place.top, state.dpiY), TwipsToPixels(design.place.width, state.dpiX),
            TwipsToPixels(design.place.height, state.dpiY), state.dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id)), state.instance, nullptr);
        // On the first failure the function stops; the controls already created remain as children
        // of the dialog.
        if (control == nullptr) return false;
        ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(state, design.font)), FALSE);
    }
    ::CheckRadioButton(state.dialog, kIdOptionDiri02, kIdOptionVuzo04, kIdOptionVuzo04);
    // Tab should land on the chosen option only, so the unchecked radio button loses its tab stop.
    KeepTabStopOnChosenOption(state);
    return true;
}

// Reads the checks at call time, giving WS_TABSTOP to the checked option and removing it from the
// other.
void KeepTabStopOnChosenOption(const DialogState& state) {
    for (const int id : {kIdOptionDiri02, kIdOptionVuzo04}) {
        const HWND option = ::GetDlgItem(state.dialog, id);
        const LONG_PTR style = ::GetWindowLongPtrA(option, GWL_STYLE);
        const bool chosen = ::IsDlgButtonChecked(state.dialog, id) == BST_CHECKED;
        ::SetWindowLongPtrA(option, GWL_STYLE, chosen ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
}

void FocusChosenOption(const DialogState& state) {
    // When DIRI02 is not checked, the focus goes to VUZO04, even if neither is checked.
    const int chosen = ::IsDlgButtonChecked(state.dialog, kIdOptionDiri02) == BST_CHECKED ? kIdOptionDiri02
                                                                                          : kIdOptionVuzo04;
    ::SendMessageA(state.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(state.dialog, chosen)), TRUE);
}

// Converts the bitmap's pixel size at the current DPI. The height is taken as absolute because a
// top-down DIB reports it as negative. Without a logo, or when GetObjectA fails, the designed size
// is used.
void LogoSizeTwips(const DialogState& state, double& width, double& height) {
    BITMAP picture{};
    if (state.logo && ::GetObjectA(state.logo.Get(), sizeof picture, &picture) == sizeof picture) {
        width = PixelsToTwips(picture.bmWidth, state.dpiX);
        height = PixelsToTwips(std::abs(picture.bmHeight), state.dpiY);
        return;
    }
    width = kDesignedLogoWidth;
    height = kDesignedLogoHeight;
}

namespace {

// Each edge is rounded separately; right and bottom add the rounded width and height to the
// rounded left and top.
RECT PixelRect(const DialogState& state, const TwipRect& place) {
    const int left = TwipsToPixels(place.left, state.dpiX);
    const int top = TwipsToPixels(place.top, state.dpiY);
    return {left, top, left + TwipsToPixels(place.width, state.dpiX), top + TwipsToPixels(place.height, state.dpiY)};
}

// A rule one pixel thick across the design's width, `y` twips down.
void DrawRule(const DialogState& state, HDC dc, float y, int systemColour) {
    // The rule is one pixel high, whatever the DPI.
    const int top = TwipsToPixels(y, state.dpiY);
    const RECT rule{TwipsToPixels(kRuleLeft, state.dpiX), top, TwipsToPixels(kRuleRight, state.dpiX), top + 1};
    ::FillRect(dc, &rule, ::GetSysColorBrush(systemColour));
}

// Nothing is drawn when there is no logo or no memory DC can be made.
void DrawLogo(const DialogState& state, HDC dc) {
    if (!state.logo) return;
    const UniqueMemoryDc memory(::CreateCompatibleDC(dc));
    if (!memory) return;
    // Declared after memory, so it is destroyed before the memory DC is deleted.
    SelectedObject picture(memory.Get(), state.logo.Get());
    const RECT place = PixelRect(state, state.logoPlace);
    // At its own size, never stretched: the place is the picture's size.
    ::BitBlt(dc, place.left, place.top, place.right - place.left, place.bottom - place.top, memory.Get(), 0, 0,
             SRCCOPY);
}

}  // namespace

// Drawing order matters: the band first, then the logo over it, then the rules. There are three
// rules in the highlight colour and one in the button-highlight colour.
void PaintDialog(const DialogState& state, HDC dc) {
    const RECT band = PixelRect(state, state.band);
    ::FillRect(dc, &band, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    DrawLogo(state, dc);
    DrawRule(state, dc, kLine1Top, COLOR_HIGHLIGHT);
    DrawRule(state, dc, kLine2Top, COLOR_HIGHLIGHT);
    DrawRule(state, dc, kLine3Top, COLOR_HIGHLIGHT);
    DrawRule(state, dc, kLine4Top, COLOR_BTNHIGHLIGHT);
}

// The brushes returned are stock or system brushes, which the caller must not delete. Every
// control other than the title gets the window colours.
HBRUSH ControlColours(const DialogState& state, HWND control, HDC dc) {
    if (control == ::GetDlgItem(state.dialog, kIdText1)) {
        // The title sits on the white band.
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkColor(dc, RGB(255, 255, 255));
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}

// Draws the link as blue text on the window colour. Text beyond the 256-byte buffer is cut off.
void DrawLink(const DialogState& state, const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    ::FillRect(dc, &item.rcItem, ::GetSysColorBrush(COLOR_WINDOW));
    char text[256] = {};
    const int length = ::GetWindowTextA(item.hwndItem, text, static_cast<int>(std::size(text)));
    SelectedObject font(dc, state.fonts.link.Get());
    ::SetTextColor(dc, RGB(0, 0, 255));
    ::SetBkMode(dc, TRANSPARENT);
    RECT area = item.rcItem;
    ::DrawTextA(dc, text, length, &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    // A focus rectangle is drawn only when keyboard cues are shown. It surrounds just the text as
    // measured by DT_CALCRECT, clipped to the item.
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        RECT textArea = item.rcItem;
        ::DrawTextA(dc, text, length, &textArea, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        ::IntersectRect(&textArea, &textArea, &item.rcItem);
        ::DrawFocusRect(dc, &textArea);
    }
}

// Fills the 30-twip-high frame, then draws an etched line along its top edge only.
void DrawSeparator(const DRAWITEMSTRUCT& item) {
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(COLOR_WINDOW));
    RECT edge = item.rcItem;
    ::DrawEdge(item.hDC, &edge, EDGE_ETCHED, BF_TOP);
}

// The null check matters because GetDlgItem answers null for a missing control, and a null control
// would otherwise match it.
bool IsLink(const DialogState& state, HWND control) {
    return control != nullptr && (control == ::GetDlgItem(state.dialog, kIdMossiniLink) ||
                                  control == ::GetDlgItem(state.dialog, kIdActionsLogLink));
}
