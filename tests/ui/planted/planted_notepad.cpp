// Planted as "Notepad.exe": records that it was started, and ends.

#include "planted_marker.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    LeaveMarkerBeside(nullptr, "planted-notepad-started.txt");
    return 0;
}
