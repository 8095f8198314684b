/*
 * Builds TextOutput writers: one hands each text to a single WriteFile on a handle, the other
 * appends to a string held by reference.
 */
#include "probe/text_output.h"

TextOutput HandleOutput(HANDLE handle) {
    return TextOutput([handle](const std::string& text) {
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    });
}

TextOutput StringOutput(std::string& text) {
    return TextOutput([&text](const std::string& more) { text += more; });
}
