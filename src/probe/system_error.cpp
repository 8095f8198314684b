/*
 * Turns a system error number into bracketed text, number first, with the system's own wording
 * when it has any.
 */
#include "probe/system_error.h"

std::string SystemReason(DWORD error) {
    char description[512] = {};
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                          error, 0, description, sizeof description, nullptr);
    // For a code the system has no description of, the length is 0 and the answer is only "(error
    // N)".
    std::string reason(description, length);
    // The system ends its descriptions with a line break.
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ')) {
        reason.pop_back();
    }
    std::string text = "(error " + std::to_string(error);
    if (!reason.empty()) text.append(": ").append(reason);
    text += ')';
    return text;
}
