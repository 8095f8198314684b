#pragma once
// The dialog's controls as designed: creation, fonts, colours and the drawn
// band, logo and lines.

#include "ui/dialog_state.h"

#include <windows.h>

#include <string>

// The support contact after "Technical support - ".
inline constexpr const char* kSupportAddress = "mx.support@corvane.example";

// Fonts at the display's DPI, the logo, the link pointer, and every child
// control at its designed place. Keyboard order is the design's tab order.
// Returns false when a control could not be created.
bool CreateDialogControls(DialogState& state);

// Only the chosen option is a tab stop, so that Tab enters the choice at the
// chosen edition; the arrow keys move between the two.
void KeepTabStopOnChosenOption(const DialogState& state);

// Gives the keyboard focus to the chosen option, as Tab would.
void FocusChosenOption(const DialogState& state);

// Moves a control to a place given in twips of the dialog's client area.
void PlaceControl(const DialogState& state, int id, const TwipRect& place);

// Paints what is drawn on the dialog itself, beneath every control: the white
// band, the logo above it, and the lines.
void PaintDialog(const DialogState& state, HDC dc);

// Answer to WM_CTLCOLORSTATIC and WM_CTLCOLORBTN: colours for `control`.
HBRUSH ControlColours(const DialogState& state, HWND control, HDC dc);

// Draws a link (an owner-drawn button): underlined blue text on the window colour.
void DrawLink(const DialogState& state, const DRAWITEMSTRUCT& item);

// Draws Frame4 (an owner-drawn static): the separator line along its top, etched
// as a frame's edge is, shadow over highlight, two pixels at any DPI.
void DrawSeparator(const DRAWITEMSTRUCT& item);

// True when `control` is one of the two links.
bool IsLink(const DialogState& state, HWND control);

// The logo's size in twips: its picture's own size, or the designed size when
// the program carries no logo.
void LogoSizeTwips(const DialogState& state, double& width, double& height);
