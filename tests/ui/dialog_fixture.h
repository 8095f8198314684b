#pragma once
// The real dialog in the test's own process, on a prepared MX installation,
// with message boxes answered and programs recorded by FakePlatform.

#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "ui/dialog_state.h"
#include "ui/main_dialog.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// The built program's resources (icon, logo, link pointer), loaded as data.
HINSTANCE ProgramArtwork();

// The text of a window, read the way another process would read it.
std::string WindowText(HWND window);

// A control's place in its dialog's client area, in pixels.
RECT ClientRectOf(HWND control);

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the program's manifest declares it, so that the dialog sees the
        // display's own DPI; before any window of the process.
        ::SetProcessDPIAware();
        installation.Attach(platform);
    }

    // Creates the dialog; its first refresh runs here, and `created` holds the
    // window from before that refresh on (while Window() is not yet set).
    void Open() {
        dialog = CreateMainDialog(ProgramArtwork(), platform, installation.payloadFolder,
                                  [this](HWND window) { created = window; });
        ASSERT_TRUE(dialog) << "the dialog could not be created";
    }
    DialogState& State() { return dialog->State(); }
    HWND Window() const { return dialog->Window(); }
    HWND Item(int id) const { return ::GetDlgItem(dialog->Window(), id); }
    std::string Text(int id) const { return WindowText(Item(id)); }
    bool Checked(int id) const { return ::IsDlgButtonChecked(dialog->Window(), id) == BST_CHECKED; }
    bool Visible(int id) const { return (::GetWindowLongPtrA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    // A click as the user makes it; returns once the command has run.
    void Click(int id) { ::SendMessageA(Item(id), BM_CLICK, 0, 0); }
    // A key pressed at a control, as the message loop hands it to the dialog manager.
    void PressKey(int id, WPARAM key) {
        MSG message{Item(id), WM_KEYDOWN, key, 1, 0, {}};
        DispatchDialogMessage(State(), message);
    }

    MxInstallation installation;
    FakePlatform platform;
    MainDialogPtr dialog;
    HWND created = nullptr;
};
