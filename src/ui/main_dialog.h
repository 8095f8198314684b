#pragma once
// The program's one window: creation, the dialog procedure and the message loop.

#include "probe/platform.h"
#include "ui/dialog_state.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

// Owns the dialog's record and its window, and destroys the window before the
// record that its procedure works on.
class MainDialog {
public:
    MainDialog(Platform& platform, const std::string& payloadFolder)
        : state_(std::make_unique<DialogState>(platform, payloadFolder)) {}
    ~MainDialog();
    MainDialog(const MainDialog&) = delete;
    MainDialog& operator=(const MainDialog&) = delete;

    DialogState& State() { return *state_; }
    // Null once the dialog has closed.
    HWND Window() const { return state_->dialog; }

private:
    std::unique_ptr<DialogState> state_;  // at a fixed address: the window procedure holds it
};
using MainDialogPtr = std::unique_ptr<MainDialog>;

// Creates the dialog hidden, with its controls, calls `beforeRefresh` with the
// new window, runs the first refresh (so that discovery's message boxes come
// before the dialog shows) and centres the dialog on the screen.
// Empty when the window cannot be created (for instance without a display).
MainDialogPtr CreateMainDialog(HINSTANCE instance, Platform& platform, const std::string& payloadFolder,
                               const std::function<void(HWND)>& beforeRefresh = {});

// Shows the dialog with the keyboard focus on the chosen edition, so that Enter
// means OK from the start (while OK is offered).
void ShowMainDialog(const DialogState& state, int showCommand);

// One message through the dialog manager (Tab, Enter, Escape, arrows) or to
// its window. The message loop's body.
void DispatchDialogMessage(const DialogState& state, MSG& message);

// The whole program with a window: creates, shows and runs the dialog until it
// closes. Message boxes are owned by the dialog. Returns 0, or 1 when the
// dialog could not be created.
int RunMainDialog(HINSTANCE instance, Win32Platform& platform, const std::string& payloadFolder, int showCommand);
