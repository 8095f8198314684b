#pragma once
// The dialog's run-time layout as pure arithmetic on its measurements, so that
// it can be checked without a window; dialog_layout.h measures the real window
// and applies the result. Every length is in twips (1440 to the inch).

#include "ui/dialog_design.h"

#include <optional>

// What the layout measures on the dialog, all in twips.
struct LayoutMeasurements {
    double outerWidth = 0;    // the window, with title bar and borders
    double outerHeight = 0;
    double clientWidth = 0;
    double clientHeight = 0;
    double letterHeight = 0;  // height of "A" in the dialog's font
    double logoWidth = 0;     // the logo picture at its own size
    double logoHeight = 0;
};

struct FormLayout {
    int frameWidth = 0;   // outer minus client width, rounded half to even
    int frameHeight = 0;
    double unit = 0;      // letterHeight / kLetterHeightUnits
    float outerWidth = 0;
    float outerHeight = 0;
    TwipRect band;
    TwipRect logo;
    TwipRect ok;
    TwipRect cancel;
    TwipRect help;
};

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Empty when `value` is not finite or lies outside the range of int.
std::optional<int> RoundHalfToEven(double value);

// The window size and the placements of the band, the logo and the three
// buttons. Empty when a measurement is not a finite number or a result does
// not fit: the caller then leaves the window as it is.
std::optional<FormLayout> LayoutForm(const LayoutMeasurements& measured);

// Conversions at a display's dots per inch (per axis).
double PixelsToTwips(int pixels, int dpi);
int TwipsToPixels(double twips, int dpi);
