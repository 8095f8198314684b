/*
 * Creates, runs and tears down the main dialog as a modeless dialog built from an in-memory
 * template that has no controls. WM_INITDIALOG stores the DialogState pointer in DWLP_USER. Later
 * messages go through HandleMessage, which routes clicks, painting, colours, owner drawing and the
 * link cursor to the control and command functions. CreateMainDialog works in a fixed order:
 * controls, default button, icons, designed size, the caller's hook, refresh, centring.
 * ShowMainDialog then shows the window and focuses the chosen option, and RunMainDialog pumps
 * messages through IsDialogMessageA until the window is destroyed.
 */
#include "ui/main_dialog.h"

#include "activation/texts.h"
#include "ui/dialog_commands.h"
#include "ui/dialog_controls.h"
#include "ui/dialog_design.h"
#include "ui/dialog_layout.h"
#include "ui/gdi_scope.h"
#include "ui/resources/resource_ids.h"

#include <commctrl.h>

#include <exception>
#include <vector>

namespace {

// An in-memory dialog template without controls: the controls are created at
// run time, at places given in twips. The dialog manager then supplies the
// keyboard interface (Tab order, default button, Escape, arrows in a group).
std::vector<WORD> DialogTemplate() {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFOREGROUND;
    const DWORD extendedStyle = WS_EX_APPWINDOW;
    // The template's words, in order: style, extended style, the control count, then x, y, cx and
    // cy in dialog units, then an empty menu and the class. The title follows as a null-terminated
    // string of WORDs.
    std::vector<WORD> words = {LOWORD(style), HIWORD(style), LOWORD(extendedStyle), HIWORD(extendedStyle),
                               0,  // no controls
                               0, 0, 100, 100,  // replaced once the controls exist
                               0,  // no menu
                               0};  // the standard dialog class
    // Each char of the title is widened to one WORD.
    for (const char* c = kDialogTitle; *c != '\0'; ++c) words.push_back(static_cast<WORD>(*c));
    words.push_back(0);
    return words;
}

void ReportUnexpected(DialogState& state, const char* what) {
    // Every exception is caught here, so reporting a failure cannot throw out of the dialog
    // procedure.
    try {
        state.platform.ShowMessage(std::string("An unexpected error occurred: ") + what, kCustomisationTitle,
                                   MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing more can be told; the dialog stays usable.
    }
}

bool OnCommand(DialogState& state, int id, int notification) {
    // Only clicks are handled. Any other notification returns FALSE and gets the dialog manager's
    // default handling.
    if (notification != BN_CLICKED) return false;
    switch (id) {
        case kIdOk: ChooseAndActivate(state); return true;
        case kIdCancel: CloseDialog(state); return true;
        case kIdHelp: OpenHelp(state); return true;
        case kIdMossiniLink: ShowMossini(state); return true;
        case kIdActionsLogLink: ShowActionsLog(state); return true;
        case kIdOptionDiri02:
        // A click on either option moves the single tab stop to it.
        case kIdOptionVuzo04: KeepTabStopOnChosenOption(state); return true;
        default: return false;
    }
}

INT_PTR HandleMessage(DialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            return OnCommand(state, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        case WM_PAINT: {
            PaintScope paint(state.dialog);
            PaintDialog(state, paint.Get());
            return TRUE;
        }
        case WM_CTLCOLORDLG:
            // The dialog's background is the system's window-colour brush, which is shared and is
            // not deleted.
            return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_WINDOW));
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return reinterpret_cast<INT_PTR>(
                ControlColours(state, reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID == kIdFrame4) {
                DrawSeparator(*item);
                return TRUE;
            }
            if (!IsLink(state, item->hwndItem)) return FALSE;
            DrawLink(state, *item);
            return TRUE;
        }
        case WM_SETCURSOR:
            // The hand cursor is shown only over a link's client area; elsewhere FALSE leaves the
            // default cursor. A dialog procedure returns message results through DWLP_MSGRESULT,
            // and TRUE there keeps the cursor just set.
            if (!IsLink(state, reinterpret_cast<HWND>(wParam)) || LOWORD(lParam) != HTCLIENT) return FALSE;
            ::SetCursor(state.linkCursor);
            ::SetWindowLongPtrA(state.dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_NCDESTROY:
            // This is cleared so that both the destructor and RunMainDialog's loop see that the
            // window is gone.
            state.dialog = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK MainDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        reinterpret_cast<DialogState*>(lParam)->dialog = dialog;
        return FALSE;  // the focus is set when the dialog is shown
    }
    auto* state = reinterpret_cast<DialogState*>(::GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no pointer stored and get FALSE.
    if (state == nullptr) return FALSE;
    // No exception may cross the window system's frames.
    try {
        return HandleMessage(*state, message, wParam, lParam);
    } catch (const std::exception& failure) {
        ReportUnexpected(*state, failure.what());
    } catch (...) {
        ReportUnexpected(*state, "unknown failure");
    }
    // A message whose handling threw counts as handled.
    return TRUE;
}

void SetIcons(const DialogState& state) {
    // LR_SHARED icons belong to the system, so they are never destroyed here.
    const auto load = [&](int size) {
        return static_cast<HICON>(::LoadImageA(state.instance, MAKEINTRESOURCEA(IDI_APPLICATION_ICON), IMAGE_ICON,
                                               size, size, LR_DEFAULTCOLOR | LR_SHARED));
    };
    const HICON large = load(::GetSystemMetrics(SM_CXICON));
    const HICON small = load(::GetSystemMetrics(SM_CXSMICON));
    if (large != nullptr) ::SendMessageA(state.dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    if (small != nullptr) ::SendMessageA(state.dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

// The designed client area until the layout sizes the window.
void SetDesignedSize(const DialogState& state) {
    // The designed client size is converted to pixels (7470 × 5400 twips is 498 × 360 at 96 DPI),
    // then grown by the frame that the window's own styles need.
    RECT area{0, 0, TwipsToPixels(kDesignedClientWidth, state.dpiX), TwipsToPixels(kDesignedClientHeight, state.dpiY)};
    ::AdjustWindowRectEx(&area, static_cast<DWORD>(::GetWindowLongPtrA(state.dialog, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(state.dialog, GWL_EXSTYLE)));
    ::SetWindowPos(state.dialog, nullptr, 0, 0, area.right - area.left, area.bottom - area.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CentreOnScreen(HWND window) {
    RECT outer{};
    ::GetWindowRect(window, &outer);
    // The window is centred on the primary screen, with integer halving.
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    ::SetWindowPos(window, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

MainDialog::~MainDialog() {
    // The window is destroyed only if WM_NCDESTROY has not already cleared the handle.
    if (state_->dialog != nullptr) ::DestroyWindow(state_->dialog);
}

MainDialogPtr CreateMainDialog(HINSTANCE instance, Platform& platform, const std::string& payloadFolder,
                               const std::function<void(HWND)>& beforeRefresh) {
    auto owner = std::make_unique<MainDialog>(platform, payloadFolder);
    DialogState* state = &owner->State();
    state->instance = instance;
    const std::vector<WORD> dialogTemplate = DialogTemplate();
    ::CreateDialogIndirectParamA(instance, reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), nullptr,
                                 MainDialogProcedure, reinterpret_cast<LPARAM>(state));
    // WM_INITDIALOG fills state->dialog during CreateDialogIndirectParamA. Returning null drops
    // owner, whose destructor destroys any window that was created.
    if (state->dialog == nullptr || !CreateDialogControls(*state)) return nullptr;
    ::SendMessageA(state->dialog, DM_SETDEFID, kIdOk, 0);
    SetIcons(*state);
    SetDesignedSize(*state);
    // The hook gets the window after it exists and before RefreshDialog; RunMainDialog uses it to
    // make the window the platform's owner.
    if (beforeRefresh) beforeRefresh(state->dialog);
    RefreshDialog(*state);
    CentreOnScreen(state->dialog);
    return owner;
}

void ShowMainDialog(const DialogState& state, int showCommand) {
    ::ShowWindow(state.dialog, showCommand);
    ::SetForegroundWindow(state.dialog);
    FocusChosenOption(state);
}

void DispatchDialogMessage(const DialogState& state, MSG& message) {
    // IsDialogMessageA supplies Tab, the arrow keys, Enter and Escape. Messages it does not take
    // are translated and dispatched as usual.
    if (state.dialog != nullptr && ::IsDialogMessageA(state.dialog, &message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
}

int RunMainDialog(HINSTANCE instance, Win32Platform& platform, const std::string& payloadFolder, int showCommand) {
    // This registers the standard control classes, such as button and static, before any control
    // is created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    const MainDialogPtr dialog =
        CreateMainDialog(instance, platform, payloadFolder, [&](HWND window) { platform.SetOwner(window); });
    if (!dialog) return 1;
    ShowMainDialog(dialog->State(), showCommand);

    // The dialog is the only window: the program ends when it is destroyed.
    MSG message{};
    // The loop ends when WM_NCDESTROY clears the window, or when GetMessageA returns 0 for WM_QUIT
    // or -1 on failure.
    while (dialog->Window() != nullptr && ::GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchDialogMessage(dialog->State(), message);
    }
    // This undoes the owner that the hook set.
    platform.SetOwner(nullptr);
    return 0;
}
