#include "ui/dialog_fonts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

LOGFONTA Asked(const UniqueGdiObject<HFONT>& font) {
    LOGFONTA asked{};
    EXPECT_EQ(::GetObjectA(font.Get(), sizeof asked, &asked), static_cast<int>(sizeof asked));
    return asked;
}

}  // namespace

// The outline text fonts take their point size truncated to a whole pixel em,
// so that text does not outgrow the boxes designed for it: a rounded em is a
// pixel larger wherever the size ends in half a pixel or more. In the dialog,
// shrinking the 8.25-pt fonts until the note fits hides this rule at the DPIs
// of the placement table; here the gauge fits at any size, so the rule shows
// alone. At none of these DPIs does the raster face realise the designed cell.
TEST(DialogFonts, OutlineTextTakesItsPointSizeTruncatedToAWholePixel) {
    struct Case {
        int dpi;
        LONG smallEm;  // 8.25 pt: small, small bold and link
        LONG titleEm;  // 12 pt bold
        const char* why;
    };
    const Case cases[] = {
        {100, 11, 16, "12 pt is 16.67 pixels"},
        {110, 12, 18, "8.25 pt is 12.60 pixels"},
        {144, 16, 24, "8.25 pt is 16.5 pixels: a half, which rounding would take up"},
        {216, 24, 36, "8.25 pt is 24.75 pixels"},
        {288, 33, 48, "whole pixels stay whole, not one less"},
    };
    const TextGauge fitsAnySize{"A", 1 << 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " DPI: " + c.why);
        const DialogFonts fonts = CreateDialogFonts(c.dpi, fitsAnySize);
        for (const UniqueGdiObject<HFONT>* font : {&fonts.small, &fonts.smallBold, &fonts.link, &fonts.title}) {
            EXPECT_STREQ(Asked(*font).lfFaceName, "Microsoft Sans Serif");
        }
        EXPECT_EQ(Asked(fonts.small).lfHeight, -c.smallEm);
        EXPECT_EQ(Asked(fonts.smallBold).lfHeight, -c.smallEm);
        EXPECT_EQ(Asked(fonts.link).lfHeight, -c.smallEm);
        EXPECT_EQ(Asked(fonts.title).lfHeight, -c.titleEm);
    }
}
