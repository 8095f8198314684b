// Planted as the windowed program: records that it was started and stays
// running, as the dialog would, until a stop file appears beside it (or half a
// minute has passed). While it runs, "planted-dialog-running.txt" is beside it.

#include "planted_marker.h"

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string running = LeaveMarkerBeside(nullptr, "planted-dialog-running.txt");
    const std::string stop = running.substr(0, running.rfind('\\') + 1) + "planted-dialog-stop.txt";
    for (int waited = 0; waited < 30000 && ::GetFileAttributesA(stop.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 50) {
        ::Sleep(50);
    }
    ::DeleteFileA(running.c_str());
    return 0;
}
