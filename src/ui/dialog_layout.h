#pragma once
// Applies the run-time layout to the real dialog: measures the window, has
// form_layout.h work out the places, and moves the window and controls there.

#include "ui/dialog_state.h"
#include "ui/form_layout.h"

#include <optional>

inline constexpr const char* kDialogTitle = "Activate Customisation";
inline constexpr const char* kBandTitle = "Corvane MX Customisation";

// The dialog's measurements in twips: frame, client, "A" in the dialog's font,
// and the logo. Empty when the window or the font cannot be measured.
std::optional<LayoutMeasurements> MeasureDialog(const DialogState& state);

// Sets the title, measures, then sizes the window (keeping its position) and
// places Text1's text, the band, the logo and the buttons. Returns what it
// applied; empty when measuring or the arithmetic failed, in which case the
// window keeps its size and places.
std::optional<FormLayout> LayoutDialog(DialogState& state);
