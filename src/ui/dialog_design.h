#pragma once
// The dialog's design numbers, named once: the layout arithmetic
// (form_layout.cpp) and the window code that creates, places and paints read
// them from here. The controls' own places are one table in dialog_controls.cpp.
//
// Two kinds of length. What stays put whatever the font is in twips (1440 to the
// inch) of the client area. What the layout sizes with the font is in units U,
// one twelfth of the height of "A" in the dialog's font: 20 twips with the
// design's font at 96 DPI.

// A place in the client area, in twips. Single precision: the layout forms every
// product and sum in double precision and then hands on a float, as the window
// system was handed its places.
struct TwipRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// The unit: "A" in the dialog's font is this many U high.
inline constexpr int kLetterHeightUnits = 12;

// The client area, in U; the layout adds the frame.
inline constexpr int kClientWidthUnits = 370;
inline constexpr int kClientHeightUnits = 270;

// The white band across the top, in U. It is 4 U wider than the client area:
// its right end lies beyond the window's edge.
inline constexpr int kBandWidthUnits = 374;
inline constexpr int kBandHeightUnits = 44;

// The three buttons share one row and one size, in U.
inline constexpr int kButtonTopUnits = 243;
inline constexpr int kButtonWidthUnits = 56;
inline constexpr int kButtonHeightUnits = 17;
inline constexpr int kHelpLeftUnits = 168;
inline constexpr int kOkLeftUnits = 236;
inline constexpr int kCancelLeftUnits = 304;

// The logo's margin from the band's right end (not the client area's), in
// twips at any U; the logo is centred in the band's height.
inline constexpr double kLogoMarginTwips = 150;

// The client area the window opens with, in twips, until the layout sizes it.
inline constexpr int kDesignedClientWidth = 7470;
inline constexpr int kDesignedClientHeight = 5400;

// The logo's size when the program carries no picture of it, in twips.
inline constexpr float kDesignedLogoWidth = 2475;
inline constexpr float kDesignedLogoHeight = 510;

// Where the band and the logo are drawn until the first layout.
inline constexpr TwipRect kDesignedBand{0, 0, 7480, 975};
inline constexpr TwipRect kDesignedLogo{4920, 240, kDesignedLogoWidth, kDesignedLogoHeight};

// The drawn rules, one pixel thick, in twips at any U: Line1 under the band,
// Line2 under the status lines, and Line3 with Line4 10 twips below it (the next
// pixel row at 96 DPI) as a double rule above the buttons.
inline constexpr float kRuleLeft = 0;
inline constexpr float kRuleRight = 7440;
inline constexpr float kLine1Top = 960;
inline constexpr float kLine2Top = 1920;
inline constexpr float kLine3Top = 4680;
inline constexpr float kLine4Top = 4690;

// Frame3, the group around the choice and the note, in twips: the controls
// inside it are placed from its corner.
inline constexpr float kFrame3Left = 240;
inline constexpr float kFrame3Top = 2160;
