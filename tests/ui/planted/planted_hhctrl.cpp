// Planted as "hhctrl.ocx": records that it was loaded. Its HtmlHelpA shows nothing.

#include "planted_marker.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) LeaveMarkerBeside(module, "planted-hhctrl-loaded.txt");
    return TRUE;
}

extern "C" __declspec(dllexport) HWND WINAPI HtmlHelpA(HWND, LPCSTR, UINT, DWORD_PTR) { return nullptr; }
