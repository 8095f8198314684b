/*
 * Picks the dialog's five fonts for the screen's DPI. It asks for the raster 9.75-pt face and
 * measures its realised cell on the screen's device context. When that cell equals the design's
 * 16-pixel cell scaled to the DPI, or cannot be measured, RasterFonts builds the set from the
 * raster face. Otherwise OutlineFonts searches outline-face heights for the dialog font and
 * shrinks the small em until the gauge line fits. Each helper selects its font into the device
 * context only for the one measurement it makes.
 */
#include "ui/dialog_fonts.h"

#include "ui/gdi_scope.h"

#include <cmath>
#include <optional>

namespace {

constexpr const char* kRasterFace = "MS Sans Serif";
constexpr const char* kOutlineFace = "Microsoft Sans Serif";
constexpr double kDialogPoints = 9.75;
constexpr double kSmallPoints = 8.25;
constexpr double kTitlePoints = 12;
// The 9.75-pt face's character cell at 96 DPI, in pixels.
constexpr int kDesignedCellAt96 = 16;

struct FontStyle {
    bool bold = false;
    bool underline = false;
};

// `height` as CreateFontA takes it: negative for the em, positive for the cell.
UniqueGdiObject<HFONT> MakeFont(const char* face, int height, FontStyle style) {
    // A width of 0 leaves the aspect to the font mapper. A failed CreateFontA leaves a null handle
    // in the owner, which CellHeight and TextWidth then report as unmeasurable.
    return UniqueGdiObject<HFONT>(::CreateFontA(height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                                style.underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                DEFAULT_PITCH | FF_SWISS, face));
}

// The realised character cell (tmHeight) of `font`; empty when it cannot be measured.
std::optional<int> CellHeight(HDC dc, HFONT font) {
    if (dc == nullptr || font == nullptr) return std::nullopt;
    SelectedObject selected(dc, font);
    TEXTMETRICA metrics{};
    if (!::GetTextMetricsA(dc, &metrics)) return std::nullopt;
    return static_cast<int>(metrics.tmHeight);
}

std::optional<int> TextWidth(HDC dc, HFONT font, const std::string& text) {
    if (dc == nullptr || font == nullptr) return std::nullopt;
    SelectedObject selected(dc, font);
    SIZE extent{};
    if (!::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent)) return std::nullopt;
    return static_cast<int>(extent.cx);
}

// Is a cell of `candidate` pixels a better stand-in for `wanted` than `best`?
// Exact first, then the nearest above, then the nearest below.
bool BetterCell(int candidate, std::optional<int> best, int wanted) {
    if (!best) return true;
    // Once an exact cell is held, nothing replaces it.
    if (*best == wanted) return false;
    if (candidate == wanted) return true;
    // Above the wanted cell, a candidate is better when the best so far lies below, or lies
    // further above. For example, with 24 wanted and 23 held, a realised 25 wins.
    if (candidate > wanted) return *best < wanted || candidate < *best;
    // Below the wanted cell, a candidate wins only over a best that is also below and smaller, so
    // a cell above is never given up for one below.
    return *best < wanted && candidate > *best;
}

UniqueGdiObject<HFONT> OutlineDialogFont(HDC dc, int cell) {
    UniqueGdiObject<HFONT> best;
    std::optional<int> bestCell;
    // Positive heights ask for a cell, not an em. The order is the cell itself, then one pixel
    // above and below, then two. Fonts that cannot be measured, or that lose to the best so far,
    // are destroyed when `font` leaves scope.
    for (const int offset : {0, 1, -1, 2, -2}) {
        UniqueGdiObject<HFONT> font = MakeFont(kOutlineFace, cell + offset, {});
        const std::optional<int> realised = CellHeight(dc, font.Get());
        if (!realised || !BetterCell(*realised, bestCell, cell)) continue;
        best = std::move(font);
        bestCell = realised;
        if (*bestCell == cell) break;
    }
    // When no request could be measured, it falls back to the plain cell request, left unmeasured.
    if (!best) best = MakeFont(kOutlineFace, cell, {});
    return best;
}

// The point size truncated to a whole pixel em.
int WholePixelEm(double points, int dpiY) { return static_cast<int>(std::floor(points * dpiY / 72.0)); }

int SmallEmThatFits(HDC dc, int dpiY, const TextGauge& gauge) {
    // It starts at 8.25 pt truncated (11 pixels at 96 DPI) and steps down a pixel while the gauge
    // text is wider than its room. It keeps the em whose width cannot be measured, and stepping
    // stops at 1.
    int em = WholePixelEm(kSmallPoints, dpiY);
    for (; em > 1; --em) {
        const UniqueGdiObject<HFONT> font = MakeFont(kOutlineFace, -em, {});
        const std::optional<int> width = TextWidth(dc, font.Get(), gauge.text);
        if (!width || *width <= gauge.roomPixels) break;
    }
    return em;
}

DialogFonts RasterFonts(int dpiY, UniqueGdiObject<HFONT> dialog) {
    // Raster ems are rounded, not truncated: at 96 DPI 8.25 pt gives -11 and 12 pt gives -16.
    const auto em = [&](double points) { return -static_cast<int>(std::lround(points * dpiY / 72.0)); };
    DialogFonts fonts;
    fonts.dialog = std::move(dialog);
    fonts.small = MakeFont(kRasterFace, em(kSmallPoints), {});
    fonts.smallBold = MakeFont(kRasterFace, em(kSmallPoints), {true, false});
    fonts.title = MakeFont(kRasterFace, em(kTitlePoints), {true, false});
    fonts.link = MakeFont(kRasterFace, em(kSmallPoints), {false, true});
    return fonts;
}

DialogFonts OutlineFonts(HDC dc, int dpiY, int cell, const TextGauge& gauge) {
    const int smallEm = SmallEmThatFits(dc, dpiY, gauge);
    DialogFonts fonts;
    fonts.dialog = OutlineDialogFont(dc, cell);
    // All three 8.25-pt fonts share the one em found to fit the gauge.
    fonts.small = MakeFont(kOutlineFace, -smallEm, {});
    fonts.smallBold = MakeFont(kOutlineFace, -smallEm, {true, false});
    fonts.title = MakeFont(kOutlineFace, -WholePixelEm(kTitlePoints, dpiY), {true, false});
    fonts.link = MakeFont(kOutlineFace, -smallEm, {false, true});
    return fonts;
}

}  // namespace

DialogFonts CreateDialogFonts(int dpiY, const TextGauge& gauge) {
    WindowDc screen(nullptr);
    // MulDiv rounds the scaled cell: 16 at 96 DPI, 20 at 120, 24 at 144.
    const int cell = ::MulDiv(kDesignedCellAt96, dpiY, 96);
    UniqueGdiObject<HFONT> rasterDialog =
        MakeFont(kRasterFace, -static_cast<int>(std::lround(kDialogPoints * dpiY / 72.0)), {});
    // At 120 DPI, 9.75 pt asks for an em of 16 (9.75 × 120 / 72 = 16.25, rounded).
    const std::optional<int> rasterCell = CellHeight(screen.Get(), rasterDialog.Get());
    // Unmeasurable (no screen): the design as it stands.
    if (!rasterCell || *rasterCell == cell) return RasterFonts(dpiY, std::move(rasterDialog));
    // Here the raster dialog font is destroyed, and all five fonts come from the outline face.
    return OutlineFonts(screen.Get(), dpiY, cell, gauge);
}
