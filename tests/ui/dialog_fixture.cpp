/*
 * Helpers for the dialog tests: the built program's resources loaded once as data, a window's text
 * read through a timed WM_GETTEXT message, and a control's screen rectangle mapped into its
 * parent's client area.
 */
#include "dialog_fixture.h"

HINSTANCE ProgramArtwork() {
    static const HMODULE program = ::LoadLibraryExA(PROGRAM_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return program;
}

std::string WindowText(HWND window) {
    char text[1024] = {};
    DWORD_PTR length = 0;
    ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                          &length);
    // Uses the character count that WM_GETTEXT returns. That is at most 1023, because the
    // 1024-byte buffer keeps room for the terminator.
    return std::string(text, length);
}

RECT ClientRectOf(HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}
