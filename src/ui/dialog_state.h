#pragma once
// The one record the dialog's handlers work on.

#include "probe/installation_state.h"
#include "probe/platform.h"
#include "probe/unique_handle.h"
#include "ui/dialog_design.h"
#include "ui/dialog_fonts.h"
#include "ui/form_layout.h"

#include <windows.h>

#include <string>

// Identifiers of the dialog's controls. OK and Cancel carry the system's
// identifiers so that Enter and Escape reach them through the dialog manager.
enum DialogControlId : int {
    kIdOk = IDOK,
    kIdCancel = IDCANCEL,
    kIdText1 = 1001,        // the title on the band
    kIdText2,               // "Active versions."
    kIdText3,               // technical support
    kIdText4,               // MX version
    kIdText5,               // active customisation edition
    kIdFrame3,              // the group around the choice and the note
    kIdOptionDiri02,        // option Index 0
    kIdOptionVuzo04,        // option Index 1
    kIdLabel1,
    kIdFrame4,              // separator inside the group
    kIdHelp,
    kIdLabel3,
    kIdLabel4,
    kIdMossiniLink,         // shows mosswin.ini
    kIdActionsLogLink,      // shows the actions log; visible while the log exists
};

struct DialogState {
    DialogState(Platform& platformToUse, std::string payload)
        : payloadFolder(std::move(payload)), platform(platformToUse) {}

    InstallationState installation;
    bool installationKnown = false;  // the last refresh's discovery was complete
    std::string payloadFolder;  // the program's folder: payload, help file and log
    Platform& platform;

    HINSTANCE instance = nullptr;  // holds the artwork
    HWND dialog = nullptr;
    int dpiX = 96;
    int dpiY = 96;
    DialogFonts fonts;
    UniqueGdiObject<HBITMAP> logo;  // empty when the program carries no logo
    HCURSOR linkCursor = nullptr;   // shared resource, never destroyed

    // Where the drawn band and logo go; the design places them until the first layout.
    TwipRect band = kDesignedBand;
    TwipRect logoPlace = kDesignedLogo;
};

// Text written into a control; never read back.
void SetControlText(const DialogState& state, int id, const std::string& text);
