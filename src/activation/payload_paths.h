#pragma once
// Paths below the payload folder (the program's folder).

#include "probe/paths.h"

#include <string>

// `payloadFolder` joined with `literal` (which starts with "\"). A payload at a
// drive root ("C:\") gives "C:\literal", not "C:\\literal"; an unknown (empty)
// payload folder gives the empty path, never one at the current drive's root.
inline std::string PayloadPath(const std::string& payloadFolder, const std::string& literal) {
    return JoinFolder(StripTrailingBackslash(payloadFolder), literal);
}
