/*
 * Measures the live dialog in twips and passes the result to LayoutForm. It then applies what
 * LayoutForm returns: the window's size through SetWindowPos, the band and logo through the state
 * that PaintDialog reads, and the three buttons through PlaceControl.
 */
#include "ui/dialog_layout.h"

#include "ui/dialog_controls.h"
#include "ui/gdi_scope.h"

std::optional<LayoutMeasurements> MeasureDialog(const DialogState& state) {
    RECT outer{};
    RECT client{};
    if (!::GetWindowRect(state.dialog, &outer) || !::GetClientRect(state.dialog, &client)) return std::nullopt;

    SIZE letter{};
    {
        WindowDc dc(state.dialog);
        if (dc.Get() == nullptr) return std::nullopt;
        // The letter is measured in the dialog font, which is selected only inside this block. Its
        // cy is the height the unit U is taken from.
        SelectedObject font(dc.Get(), state.fonts.dialog.Get());
        if (!::GetTextExtentPoint32A(dc.Get(), "A", 1, &letter)) return std::nullopt;
    }

    LayoutMeasurements measured;
    measured.outerWidth = PixelsToTwips(outer.right - outer.left, state.dpiX);
    measured.outerHeight = PixelsToTwips(outer.bottom - outer.top, state.dpiY);
    // The client rectangle starts at 0,0, so its right and bottom are its size.
    measured.clientWidth = PixelsToTwips(client.right, state.dpiX);
    measured.clientHeight = PixelsToTwips(client.bottom, state.dpiY);
    measured.letterHeight = PixelsToTwips(letter.cy, state.dpiY);
    LogoSizeTwips(state, measured.logoWidth, measured.logoHeight);
    return measured;
}

std::optional<FormLayout> LayoutDialog(DialogState& state) {
    ::SetWindowTextA(state.dialog, kDialogTitle);
    const auto measured = MeasureDialog(state);
    if (!measured) return std::nullopt;
    const auto layout = LayoutForm(*measured);
    if (!layout) return std::nullopt;

    ::SetWindowPos(state.dialog, nullptr, 0, 0, TwipsToPixels(layout->outerWidth, state.dpiX),
                   TwipsToPixels(layout->outerHeight, state.dpiY), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetControlText(state, kIdText1, kBandTitle);
    state.band = layout->band;
    state.logoPlace = layout->logo;
    PlaceControl(state, kIdOk, layout->ok);
    PlaceControl(state, kIdCancel, layout->cancel);
    PlaceControl(state, kIdHelp, layout->help);
    ::InvalidateRect(state.dialog, nullptr, TRUE);
    return layout;
}
