/*
 * Turns measurements in twips into the window's size and the placements of the band, the logo and
 * the buttons. U is the letter height divided by 12, and the frame is the rounded difference
 * between outer and client size. Each design number in U is multiplied by U in double precision
 * and narrowed to float by Placement, which refuses any value that is not finite or exceeds
 * float's range.
 */
#include "ui/form_layout.h"

#include <cmath>
#include <limits>

std::optional<int> RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    // Exact halves go to the even neighbour. 2.5 floors to 2, which is even, so it stays 2; 3.5
    // floors to 3, which is odd, so it becomes 4; -2.5 floors to -3, which is odd, so it becomes
    // -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1;
    // The range is checked before the cast, because converting an out-of-range double to int is
    // undefined.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

namespace {

bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

std::optional<TwipRect> Placement(double left, double top, double width, double height) {
    if (!FitsFloat(left) || !FitsFloat(top) || !FitsFloat(width) || !FitsFloat(height)) return std::nullopt;
    return TwipRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                    static_cast<float>(height)};
}

std::optional<TwipRect> ButtonAt(double unit, int leftUnits) {
    return Placement(leftUnits * unit, kButtonTopUnits * unit, kButtonWidthUnits * unit, kButtonHeightUnits * unit);
}

}  // namespace

std::optional<FormLayout> LayoutForm(const LayoutMeasurements& measured) {
    FormLayout layout;
    const auto frameHeight = RoundHalfToEven(measured.outerHeight - measured.clientHeight);
    const auto frameWidth = RoundHalfToEven(measured.outerWidth - measured.clientWidth);
    if (!frameHeight || !frameWidth || !std::isfinite(measured.letterHeight)) return std::nullopt;
    layout.frameHeight = *frameHeight;
    layout.frameWidth = *frameWidth;
    // A 16-pixel "A" at 96 DPI measures 240 twips, which gives a unit of 20.
    layout.unit = measured.letterHeight / kLetterHeightUnits;
    const double unit = layout.unit;

    // At a unit of 20 the client is 7400 × 5400 twips, and the frame is added to that.
    const auto outer = Placement(0, 0, kClientWidthUnits * unit + layout.frameWidth,
                                 kClientHeightUnits * unit + layout.frameHeight);
    const auto band = Placement(0, 0, kBandWidthUnits * unit, kBandHeightUnits * unit);
    if (!outer || !band || !FitsFloat(measured.logoWidth) || !FitsFloat(measured.logoHeight)) return std::nullopt;
    layout.outerWidth = outer->width;
    layout.outerHeight = outer->height;
    layout.band = *band;

    // The logo's size is narrowed to float first, so the position is worked out from exactly the
    // values stored as its width and height.
    const double logoWidth = static_cast<float>(measured.logoWidth);
    const double logoHeight = static_cast<float>(measured.logoHeight);
    // The logo is right-aligned from the band's end and centred in its height. At a unit of 20 the
    // band is 7480 × 880, so a 2475 × 510 logo lands at left 7480 − 2475 − 150 = 4855 and top 440
    // − 255 = 185.
    const auto logo = Placement(static_cast<double>(layout.band.width) - logoWidth - kLogoMarginTwips,
                                static_cast<double>(layout.band.height) / 2 - logoHeight / 2, logoWidth, logoHeight);
    const auto ok = ButtonAt(unit, kOkLeftUnits);
    const auto cancel = ButtonAt(unit, kCancelLeftUnits);
    const auto help = ButtonAt(unit, kHelpLeftUnits);
    if (!logo || !ok || !cancel || !help) return std::nullopt;
    layout.logo = *logo;
    layout.ok = *ok;
    layout.cancel = *cancel;
    layout.help = *help;
    return layout;
}

double PixelsToTwips(int pixels, int dpi) { return pixels * 1440.0 / dpi; }

// lround sends halves away from zero, unlike RoundHalfToEven.
int TwipsToPixels(double twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }
