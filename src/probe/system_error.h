#pragma once
// The system's own words for an error.

#include <windows.h>

#include <string>

// The system's description of `error`, number first: "(error 5: Access is denied.)".
// The number leads so that what reads it can rely on it, whatever the wording.
std::string SystemReason(DWORD error);
