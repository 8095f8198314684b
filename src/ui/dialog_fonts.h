#pragma once
// The dialog's five fonts, chosen for the display's DPI.

#include "probe/unique_handle.h"

#include <windows.h>

#include <string>

struct DialogFonts {
    UniqueGdiObject<HFONT> dialog;     // 9.75 pt: the option buttons; the layout measures it
    UniqueGdiObject<HFONT> small;      // 8.25 pt
    UniqueGdiObject<HFONT> smallBold;  // 8.25 pt bold
    UniqueGdiObject<HFONT> title;      // 12 pt bold
    UniqueGdiObject<HFONT> link;       // 8.25 pt underlined
};

// A line of the design set in the small font and the room, in pixels, that the
// design leaves it: the 8.25-pt fonts are never larger than lets it fit.
struct TextGauge {
    std::string text;
    int roomPixels = 0;
};

// The design's faces are "MS Sans Serif" throughout, and the window is laid out in
// a unit U of one twelfth of the 9.75-pt face's character cell ("A" is as high as
// the cell): 16 pixels at 96 DPI, so U = 20 twips, while every control is placed
// in twips. "MS Sans Serif" is a raster font with a few fixed cells (13, 16, 20
// pixels and a few larger), so its cell does not grow with the DPI: at 144 and
// 192 DPI the 9.75-pt face is still 20 pixels, U shrinks, and the window gets too
// small for its twip-placed controls. The program declares itself DPI aware, so
// nothing scales the dialog for it. Hence:
//
// - When the raster 9.75-pt face realises the design's cell scaled to the DPI
//   (16 x dpi / 96 pixels: 16 at 96 DPI, 20 at 120), all five fonts stay the raster
//   face as designed, and those displays keep their exact pixels.
// - Otherwise all five are "Microsoft Sans Serif", the outline rendering of the same
//   design, so that text is drawn crisp at its size, not enlarged from a bitmap:
//   * the dialog font is asked for by its cell height (a positive lfHeight), then a
//     pixel or two either side, until the realised tmHeight equals that cell, so
//     that U stays 20 twips. When no request realises the cell exactly (an outline
//     face's cells follow its whole-pixel ems and can skip a height) it takes the
//     smallest realised cell above: a smaller cell would shrink the window below
//     the controls placed in twips, a larger one only adds a little room;
//   * the text fonts get their point size truncated to a whole pixel em, so that
//     text does not outgrow the boxes designed for it, and the 8.25-pt ones a pixel
//     less at a time while `gauge` (the design's tightest line) would not fit its
//     room: an outline face's widths do not follow the raster face's exactly.
//
// Under Wine "Microsoft Sans Serif" does not exist: its font mapper substitutes
// Liberation Sans (Arial's metrics), so Wine cannot show Windows' own rendering at
// 144 DPI. Its cells skip 24 pixels (a request of 24 realises 23, of 25 realises
// 25), so there the dialog is laid out with a 25-pixel cell (U = 20.8 twips).
//
// The fonts are measured on the screen's device context.
DialogFonts CreateDialogFonts(int dpiY, const TextGauge& gauge);
