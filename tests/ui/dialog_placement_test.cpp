// The real dialog at the display scalings users have: 96, 120, 144 and 192 DPI.
// The tests named "...AtThisDpi" check the dialog at whatever DPI their process
// runs at against a table of literal pixels; DisplayScaling runs them in a child
// process at each of the four DPIs. The suite itself runs at 96 DPI.

#include "dialog_fixture.h"
#include "support/program_runner.h"
#include "ui/dialog_layout.h"
#include "ui/gdi_scope.h"

#include <cstdlib>
#include <vector>

namespace {

struct ControlPixels {
    int id;
    RECT place;  // in the dialog's client area
};

struct FontPixels {
    const char* face;  // as asked for
    LONG lfHeight;
    LONG tmHeight;  // as realised
};

struct DialogPixels {
    int dpi;
    SIZE client;
    std::vector<ControlPixels> controls;  // every child control
    FontPixels dialog, small, smallBold, title, link;
};

// Worked out by hand from the design's twips (pixels = twips x DPI / 1440, halves
// away from zero), the layout's unit U = (cell in twips) / 12 placing the buttons
// at 168, 236 and 304 U across and 243 U down, 56 x 17 U, and the window at
// 370 x 270 U plus its frame, with the cells and frames that Wine realises (its
// caption is 19, 24, 28 and 37 pixels high, its borders 3). At 96 and 120 DPI the
// raster "MS Sans Serif" (cells 16 and 20, U = 20 twips); at 144 and 192 DPI
// "Microsoft Sans Serif", which Wine substitutes with Liberation Sans.
const std::vector<DialogPixels>& Expected() {
    static const std::vector<DialogPixels> rows = {
        {96,
         {493, 360},
         {{kIdText1, {8, 24, 321, 49}},          {kIdText2, {32, 72, 129, 85}},
          {kIdText3, {32, 288, 457, 305}},       {kIdText4, {32, 88, 361, 101}},
          {kIdText5, {32, 104, 361, 121}},       {kIdFrame3, {16, 144, 481, 281}},
          {kIdOptionDiri02, {32, 168, 465, 185}}, {kIdOptionVuzo04, {32, 200, 465, 217}},
          {kIdFrame4, {32, 232, 465, 234}},      {kIdLabel1, {32, 240, 297, 257}},
          {kIdMossiniLink, {294, 239, 351, 255}}, {kIdLabel3, {352, 240, 433, 257}},
          {kIdLabel4, {32, 256, 345, 273}},      {kIdActionsLogLink, {368, 102, 481, 118}},
          {kIdHelp, {224, 324, 299, 347}},       {kIdOk, {315, 324, 390, 347}},
          {kIdCancel, {405, 324, 480, 347}}},
         {"MS Sans Serif", -13, 16},
         {"MS Sans Serif", -11, 13},
         {"MS Sans Serif", -11, 13},
         {"MS Sans Serif", -16, 20},
         {"MS Sans Serif", -11, 13}},
        {120,
         {617, 450},
         {{kIdText1, {10, 30, 401, 61}},          {kIdText2, {40, 90, 161, 106}},
          {kIdText3, {40, 360, 571, 381}},        {kIdText4, {40, 110, 451, 126}},
          {kIdText5, {40, 130, 451, 151}},        {kIdFrame3, {20, 180, 601, 351}},
          {kIdOptionDiri02, {40, 210, 581, 231}}, {kIdOptionVuzo04, {40, 250, 581, 271}},
          {kIdFrame4, {40, 290, 581, 293}},       {kIdLabel1, {40, 300, 371, 321}},
          {kIdMossiniLink, {368, 298, 439, 318}}, {kIdLabel3, {440, 300, 541, 321}},
          {kIdLabel4, {40, 320, 431, 341}},       {kIdActionsLogLink, {460, 128, 601, 148}},
          {kIdHelp, {280, 405, 373, 433}},        {kIdOk, {393, 405, 486, 433}},
          {kIdCancel, {507, 405, 600, 433}}},
         {"MS Sans Serif", -16, 20},
         {"MS Sans Serif", -14, 16},
         {"MS Sans Serif", -14, 16},
         {"MS Sans Serif", -20, 20},
         {"MS Sans Serif", -14, 16}},
        // Wine only: its stand-in for "Microsoft Sans Serif" has no 24-pixel cell (a
        // request of 24 realises 23), so the dialog takes 25 and U is 20.8 twips, not 20;
        // the window is 4% larger than the design's and the buttons reach past the
        // group's right edge. Windows' own face is expected to realise 24 (U = 20).
        {144,
         {771, 563},
         {{kIdText1, {12, 36, 482, 74}},          {kIdText2, {48, 108, 194, 128}},
          {kIdText3, {48, 432, 686, 458}},        {kIdText4, {48, 132, 542, 152}},
          {kIdText5, {48, 156, 542, 182}},        {kIdFrame3, {24, 216, 722, 422}},
          {kIdOptionDiri02, {48, 252, 698, 278}}, {kIdOptionVuzo04, {48, 300, 698, 326}},
          {kIdFrame4, {48, 348, 698, 351}},       {kIdLabel1, {48, 360, 446, 386}},
          {kIdMossiniLink, {442, 358, 528, 382}}, {kIdLabel3, {528, 360, 650, 386}},
          {kIdLabel4, {48, 384, 518, 410}},       {kIdActionsLogLink, {552, 153, 722, 177}},
          {kIdHelp, {350, 506, 467, 541}},        {kIdOk, {492, 506, 609, 541}},
          {kIdCancel, {633, 506, 750, 541}}},
         {"Microsoft Sans Serif", 25, 25},
         {"Microsoft Sans Serif", -16, 17},
         {"Microsoft Sans Serif", -16, 17},
         {"Microsoft Sans Serif", -24, 27},
         {"Microsoft Sans Serif", -16, 17}},
        // The 8.25-pt fonts at 20 pixels, not 22: at 22 (and at 21) the note would run 6
        // (4) pixels into the mosswin.ini link.
        {192,
         {987, 720},
         {{kIdText1, {16, 48, 642, 98}},          {kIdText2, {64, 144, 258, 170}},
          {kIdText3, {64, 576, 914, 610}},        {kIdText4, {64, 176, 722, 202}},
          {kIdText5, {64, 208, 722, 242}},        {kIdFrame3, {32, 288, 962, 562}},
          {kIdOptionDiri02, {64, 336, 930, 370}}, {kIdOptionVuzo04, {64, 400, 930, 434}},
          {kIdFrame4, {64, 464, 930, 468}},       {kIdLabel1, {64, 480, 594, 514}},
          {kIdMossiniLink, {589, 477, 703, 509}}, {kIdLabel3, {704, 480, 866, 514}},
          {kIdLabel4, {64, 512, 690, 546}},       {kIdActionsLogLink, {736, 204, 962, 236}},
          {kIdHelp, {448, 648, 597, 693}},        {kIdOk, {629, 648, 778, 693}},
          {kIdCancel, {811, 648, 960, 693}}},
         {"Microsoft Sans Serif", 32, 32},
         {"Microsoft Sans Serif", -20, 22},
         {"Microsoft Sans Serif", -20, 22},
         {"Microsoft Sans Serif", -32, 36},
         {"Microsoft Sans Serif", -20, 22}},
    };
    return rows;
}

// The environment variable through which DisplayScaling tells its child the DPI
// it set, so that a setting that did not take fails rather than passing at 96.
constexpr const char* kDpiVariable = "ACTCUST_TEST_DPI";

int ScreenDpi() {
    const WindowDc screen(nullptr);
    return ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

// The row for the DPI this process runs at; null (with a failure) when the
// table has none or the DPI is not the one DisplayScaling set.
const DialogPixels* ExpectedHere() {
    const int dpi = ScreenDpi();
    if (const char* set = std::getenv(kDpiVariable)) {
        EXPECT_EQ(dpi, std::atoi(set)) << "the display scaling set by the parent did not take";
    }
    for (const DialogPixels& row : Expected()) {
        if (row.dpi == dpi) return &row;
    }
    ADD_FAILURE() << "no expected pixels for " << dpi << " DPI";
    return nullptr;
}

void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
    EXPECT_TRUE(::EqualRect(&actual, &expected))
        << what << ": {" << actual.left << ", " << actual.top << ", " << actual.right << ", " << actual.bottom
        << "}, expected {" << expected.left << ", " << expected.top << ", " << expected.right << ", "
        << expected.bottom << "}";
}

SIZE ClientSize(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return {client.right, client.bottom};
}

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)); }

void ExpectFont(HFONT font, const FontPixels& expected, bool bold, bool underline, const char* which) {
    SCOPED_TRACE(which);
    LOGFONTA asked{};
    ASSERT_EQ(::GetObjectA(font, sizeof asked, &asked), static_cast<int>(sizeof asked));
    EXPECT_STREQ(asked.lfFaceName, expected.face);
    EXPECT_EQ(asked.lfHeight, expected.lfHeight);
    EXPECT_EQ(asked.lfWeight >= FW_BOLD, bold);
    EXPECT_EQ(asked.lfUnderline != 0, underline);
    const WindowDc screen(nullptr);
    SelectedObject selected(screen.Get(), font);
    TEXTMETRICA realised{};
    ASSERT_TRUE(::GetTextMetricsA(screen.Get(), &realised));
    EXPECT_EQ(realised.tmHeight, expected.tmHeight);
}

int TextWidth(HWND control, const std::string& text) {
    const WindowDc screen(nullptr);
    SelectedObject selected(screen.Get(), FontOf(control));
    SIZE extent{};
    ::GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

// Without trailing spaces: Label3's text ends in spaces that fill its box.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

TEST_F(DialogTest, ControlsAndFontsAsDesignedAtThisDpi) {
    WriteFileBytes(installation.LogPath(), "an earlier run\r\n");  // the log link shows too
    Open();
    const DialogPixels* expected = ExpectedHere();
    ASSERT_NE(expected, nullptr);

    const SIZE client = ClientSize(Window());
    EXPECT_EQ(client.cx, expected->client.cx);
    EXPECT_EQ(client.cy, expected->client.cy);
    int controls = 0;
    for (HWND child = ::GetWindow(Window(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ++controls;
    }
    EXPECT_EQ(controls, static_cast<int>(expected->controls.size())) << "every control has its row";
    for (const ControlPixels& control : expected->controls) {
        SCOPED_TRACE(control.id);
        ASSERT_NE(Item(control.id), nullptr);
        ExpectRect(ClientRectOf(Item(control.id)), control.place, "place");
    }

    ExpectFont(FontOf(Item(kIdOptionDiri02)), expected->dialog, false, false, "dialog");
    ExpectFont(FontOf(Item(kIdText4)), expected->small, false, false, "small");
    ExpectFont(FontOf(Item(kIdText2)), expected->smallBold, true, false, "small bold");
    ExpectFont(FontOf(Item(kIdText1)), expected->title, true, false, "title");
    ExpectFont(FontOf(Item(kIdMossiniLink)), expected->link, false, true, "link");
    EXPECT_EQ(FontOf(Item(kIdOptionVuzo04)), FontOf(Item(kIdOptionDiri02)));
    for (const int id : {kIdText3, kIdText5, kIdLabel1, kIdLabel3, kIdLabel4, kIdOk, kIdCancel, kIdHelp, kIdFrame3}) {
        EXPECT_EQ(FontOf(Item(id)), FontOf(Item(kIdText4))) << id;
    }
    EXPECT_EQ(FontOf(Item(kIdActionsLogLink)), FontOf(Item(kIdMossiniLink)));

    // The logo at its own pixel size, never stretched: 165 x 34 pixels.
    EXPECT_NEAR(State().logoPlace.width * expected->dpi / 1440.0, 165, 1e-3);
    EXPECT_NEAR(State().logoPlace.height * expected->dpi / 1440.0, 34, 1e-3);

    // Every text within its box; the note up to the link that covers its box's end.
    for (const int id : {kIdText1, kIdText2, kIdText3, kIdText4, kIdText5, kIdLabel3, kIdLabel4, kIdMossiniLink,
                         kIdActionsLogLink}) {
        const RECT box = ClientRectOf(Item(id));
        EXPECT_LE(TextWidth(Item(id), Trimmed(Text(id))), box.right - box.left) << id << " " << Text(id);
    }
    const RECT note = ClientRectOf(Item(kIdLabel1));
    EXPECT_LE(note.left + TextWidth(Item(kIdLabel1), Text(kIdLabel1)), ClientRectOf(Item(kIdMossiniLink)).left);
}

TEST_F(DialogTest, DiscoveryBoxFindsTheDialogLaidOutAtThisDpi) {
    RemoveTree(installation.iniPath);
    const DialogPixels* expected = ExpectedHere();
    ASSERT_NE(expected, nullptr);
    struct Snapshot {
        bool taken = false;
        std::string title;
        SIZE client{};
        RECT ok{}, cancel{}, help{};
    } seen;
    platform.onMessage = [&](const RecordedMessage&) {
        seen.taken = true;
        seen.title = WindowText(::GetDlgItem(created, kIdText1));
        seen.client = ClientSize(created);
        seen.ok = ClientRectOf(::GetDlgItem(created, kIdOk));
        seen.cancel = ClientRectOf(::GetDlgItem(created, kIdCancel));
        seen.help = ClientRectOf(::GetDlgItem(created, kIdHelp));
    };
    Open();
    ASSERT_TRUE(seen.taken) << "discovery showed no box";
    EXPECT_EQ(platform.messages[0].text, "Can't find the MX ini file - Contact Orlimar");
    EXPECT_EQ(seen.title, "Corvane MX Customisation");
    EXPECT_EQ(seen.client.cx, expected->client.cx);
    EXPECT_EQ(seen.client.cy, expected->client.cy);
    const auto at = [&](int id) {
        for (const ControlPixels& control : expected->controls) {
            if (control.id == id) return control.place;
        }
        return RECT{};
    };
    ExpectRect(seen.ok, at(kIdOk), "OK");
    ExpectRect(seen.cancel, at(kIdCancel), "Cancel");
    ExpectRect(seen.help, at(kIdHelp), "Help");
}

// Frame4 stands for a separator: an etched line (shadow over highlight) across
// its place, read back from the painted window.
TEST_F(DialogTest, Frame4DrawsItsEtchedLineAtThisDpi) {
    Open();
    const DialogPixels* expected = ExpectedHere();
    ASSERT_NE(expected, nullptr);
    RECT line{};
    for (const ControlPixels& control : expected->controls) {
        if (control.id == kIdFrame4) line = control.place;
    }
    ::ShowWindow(Window(), SW_SHOWNA);
    ::RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    const WindowDc dc(Window());
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    ASSERT_NE(shadow, ::GetSysColor(COLOR_WINDOW)) << "the line would not show on the dialog's colour";
    int shadowPixels = 0;
    int highlightPixels = 0;
    for (int x = line.left; x < line.right; ++x) {
        shadowPixels += ::GetPixel(dc.Get(), x, line.top) == shadow ? 1 : 0;
        highlightPixels += ::GetPixel(dc.Get(), x, line.top + 1) == highlight ? 1 : 0;
    }
    EXPECT_EQ(shadowPixels, line.right - line.left) << "the shadow row, at Frame4's top";
    EXPECT_EQ(highlightPixels, line.right - line.left) << "the highlight row below it";
    EXPECT_EQ(::GetPixel(dc.Get(), (line.left + line.right) / 2, line.top - 1), ::GetSysColor(COLOR_WINDOW))
        << "nothing above the line";
}

namespace {

// Sets the display scaling that Wine reads when a process starts
// (HKCU\Control Panel\Desktop, LogPixels) and puts the old setting back.
class ScopedLogPixels {
public:
    explicit ScopedLogPixels(DWORD dpi) {
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                              nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD size = sizeof saved_;
        DWORD type = 0;
        hadValue_ = ::RegQueryValueExA(key_, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&saved_), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD;
        set_ = Write(dpi);
    }
    ~ScopedLogPixels() {
        if (key_ == nullptr) return;
        if (hadValue_) {
            Write(saved_);
        } else {
            ::RegDeleteValueA(key_, "LogPixels");
        }
        ::RegCloseKey(key_);
    }
    ScopedLogPixels(const ScopedLogPixels&) = delete;
    ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;
    bool Set() const { return set_; }

private:
    bool Write(DWORD dpi) {
        return ::RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
               ERROR_SUCCESS;
    }

    HKEY key_ = nullptr;
    DWORD saved_ = 0;
    bool hadValue_ = false;
    bool set_ = false;
};

// Sets an environment variable for the processes this one starts, and unsets it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        ::SetEnvironmentVariableA(name, value.c_str());
    }
    ~ScopedVariable() { ::SetEnvironmentVariableA(name_, nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

// This test program, quoted, with a filter for the "...AtThisDpi" tests.
std::string ChildCommandLine() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string commandLine = "\"";
    commandLine += path;
    commandLine += "\" --gtest_filter=DialogTest.*AtThisDpi";
    return commandLine;
}

}  // namespace

// Wine reads LogPixels afresh in every process it starts, other Wine processes
// alive or not, so each DPI gets a child process of this test program.
TEST(DisplayScaling, TheDialogIsAsDesignedAt96120144And192Dpi) {
    for (const DialogPixels& row : Expected()) {
        SCOPED_TRACE(row.dpi);
        const ScopedLogPixels scaling(static_cast<DWORD>(row.dpi));
        ASSERT_TRUE(scaling.Set());
        const ScopedVariable told(kDpiVariable, std::to_string(row.dpi));
        const ProgramRun child = RunProgram(ChildCommandLine());
        EXPECT_EQ(child.exitCode, 0u) << child.out << child.err;
        EXPECT_NE(child.out.find("[  PASSED  ] 3 tests."), std::string::npos) << child.out << child.err;
    }
}
