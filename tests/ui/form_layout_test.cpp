/*
 * Checks the pure layout arithmetic: half-to-even rounding, the twip layout that LayoutForm
 * computes from measured font and frame sizes, and conversion between twips and pixels. Measured
 * builds one fixed set of twip measurements in which only the letter height varies. LayoutForm
 * turns it into a layout or refuses it, and each rectangle is compared with float tolerance
 * through ExpectPlace.
 */
#include "ui/form_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Compares the four fields separately, so a failure names the coordinate that differs.
void ExpectPlace(const TwipRect& actual, float left, float top, float width, float height) {
    EXPECT_FLOAT_EQ(actual.left, left);
    EXPECT_FLOAT_EQ(actual.top, top);
    EXPECT_FLOAT_EQ(actual.width, width);
    EXPECT_FLOAT_EQ(actual.height, height);
}

// A window with a 30 x 345 twip frame (title bar and borders) and the logo at 165 x 34 pixels.
LayoutMeasurements Measured(double letterHeight) {
    LayoutMeasurements measured;
    // Outer minus client gives the frame: 7500 - 7470 = 30 wide and 5745 - 5400 = 345 high, the
    // figures the scaling test expects.
    measured.outerWidth = 7500;
    measured.outerHeight = 5745;
    measured.clientWidth = 7470;
    measured.clientHeight = 5400;
    measured.letterHeight = letterHeight;
    // The logo's 165 x 34 pixels at 15 twips each make 2475 x 510.
    measured.logoWidth = 2475;
    measured.logoHeight = 510;
    return measured;
}

}  // namespace

TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int expected;
    };
    // Exact halves go to the even neighbour for either sign, near-halves round as usual, and -0.4
    // becomes 0.
    const Case cases[] = {{2.5, 2},  {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                          {1.5, 2},  {2.49, 2},  {2.51, 3},  {345, 345}, {-0.4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfToEven(c.value), c.expected);
    }
}

TEST(RoundHalfToEven, RefusesWhatNoIntCanHold) {
    // A false result means refusal: NaN, infinity and 1e12 all lie outside what a 32-bit int
    // holds.
    EXPECT_FALSE(RoundHalfToEven(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(RoundHalfToEven(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(RoundHalfToEven(1e12));
}

TEST(LayoutForm, WindowBandLogoAndButtonsScaleWithTheFont) {
    struct Case {
        const char* name;
        double letterHeight;
        float clientWidth, clientHeight;
        TwipRect band, logo, help, ok, cancel;
    };
    // U is the letter height over 12 (240 / 12 = 20, 300 / 12 = 25); the client is 370 x 270 U,
    // the band 374 x 44 U, and each button 56 x 17 U at top 243 U with lefts 168, 236 and 304 U.
    // The logo is centred on the band's height (440 - 255 = 185) and ends 150 twips short of the
    // band's end (7480 - 150 - 2475 = 4855).
    const Case cases[] = {
        // The worked example: "A" measures 240 twips, U = 20.
        {"U = 20", 240, 7400, 5400, {0, 0, 7480, 880}, {4855, 185, 2475, 510},
         {3360, 4860, 1120, 340}, {4720, 4860, 1120, 340}, {6080, 4860, 1120, 340}},
        // The logo keeps 150 twips from the band's right end, 4 U beyond the client area.
        {"U = 25", 300, 9250, 6750, {0, 0, 9350, 1100}, {9350 - 2475 - 150, 550 - 255, 2475, 510},
         {4200, 6075, 1400, 425}, {5900, 6075, 1400, 425}, {7600, 6075, 1400, 425}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = LayoutForm(Measured(c.letterHeight));
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->frameWidth, 30);
        EXPECT_EQ(layout->frameHeight, 345);
        // The outer size is the computed client size plus the rounded frame, not the measured
        // outer size.
        EXPECT_FLOAT_EQ(layout->outerWidth, c.clientWidth + 30);
        EXPECT_FLOAT_EQ(layout->outerHeight, c.clientHeight + 345);
        for (const auto& [actual, expected] : {std::pair{layout->band, c.band}, std::pair{layout->logo, c.logo},
                                               std::pair{layout->help, c.help}, std::pair{layout->ok, c.ok},
                                               std::pair{layout->cancel, c.cancel}}) {
            ExpectPlace(actual, expected.left, expected.top, expected.width, expected.height);
        }
    }
}

TEST(LayoutForm, LogoMeetsTheClientEdgeAtThirtySevenAndAHalfTwipsAUnit) {
    const auto layout = LayoutForm(Measured(450));
    ASSERT_TRUE(layout);
    // With U = 450 / 12 = 37.5, the 150-twip gap equals the band's 4 U overhang, so the logo ends
    // at 374 U - 150 = 370 U = 13875, the client edge.
    EXPECT_FLOAT_EQ(layout->logo.left + layout->logo.width, 370 * 37.5f);
}

TEST(LayoutForm, FrameThicknessIsRoundedHalfToEven) {
    // Frames measured at fractions of a twip (a display that is not 96 DPI).
    struct Case {
        double outerWidth, outerHeight;
        int frameWidth, frameHeight;
    };
    // Widths 22.5 and 23.5 round to the even 22 and 24 and 23.4 to 23; heights 382.5, 383.5 and
    // 383.6 give 382, 384 and 384.
    const Case cases[] = {{7470 + 22.5, 5400 + 382.5, 22, 382}, {7470 + 23.5, 5400 + 383.5, 24, 384},
                          {7470 + 23.4, 5400 + 383.6, 23, 384}};
    for (const Case& c : cases) {
        LayoutMeasurements measured = Measured(240);
        measured.outerWidth = c.outerWidth;
        measured.outerHeight = c.outerHeight;
        const auto layout = LayoutForm(measured);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->frameWidth, c.frameWidth);
        EXPECT_EQ(layout->frameHeight, c.frameHeight);
        // The client width stays 7400 because the letter height is fixed at 240; only the frame
        // changes the outer width.
        EXPECT_FLOAT_EQ(layout->outerWidth, 7400 + c.frameWidth);
    }
}

TEST(LayoutForm, RefusesMeasurementsThatAreNotNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    LayoutMeasurements noLetter = Measured(nan);
    LayoutMeasurements noFrame = Measured(240);
    noFrame.outerHeight = nan;
    // A finite but huge letter height must be refused as well, not only NaN.
    LayoutMeasurements hugeLetter = Measured(1e300);
    EXPECT_FALSE(LayoutForm(noLetter));
    EXPECT_FALSE(LayoutForm(noFrame));
    EXPECT_FALSE(LayoutForm(hugeLetter));
}

TEST(TwipConversion, FifteenTwipsAPixelAtNinetySixDpi) {
    // At 96 DPI a pixel is 1440 / 96 = 15 twips, and results go to the nearest pixel: 493.33 gives
    // 493 and 312.67 gives 313.
    EXPECT_EQ(TwipsToPixels(7400, 96), 493);  // 493.33
    EXPECT_EQ(TwipsToPixels(4690, 96), 313);  // 312.67: the second rule lies a pixel below the first
    EXPECT_EQ(TwipsToPixels(4680, 96), 312);
    EXPECT_EQ(TwipsToPixels(1440, 120), 120);
    EXPECT_DOUBLE_EQ(PixelsToTwips(16, 96), 240);
    // At 144 DPI a pixel is 10 twips, so 16 pixels are 160 twips.
    EXPECT_DOUBLE_EQ(PixelsToTwips(16, 144), 160);
}
