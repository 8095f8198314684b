#pragma once
// Resource identifiers, shared by the resource script and the dialog's code.

#define IDI_APPLICATION_ICON 1
#define IDB_AGENCY_LOGO 101
#define IDC_POINTING_HAND 102
