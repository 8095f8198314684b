#include "app/console_platform.h"

namespace {

// Message texts separate their lines with CR LF; a console wants "\n".
std::string ConsoleLines(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return lines;
}

std::string WithoutLastLine(const std::string& text) {
    const auto lastBreak = text.rfind("\r\n");
    return lastBreak == std::string::npos ? std::string() : text.substr(0, lastBreak);
}

}  // namespace

int ConsolePlatform::ShowMessage(const std::string& text, const std::string&, UINT style) {
    if ((style & MB_TYPEMASK) == MB_YESNO) {
        out_ << ConsoleLines(WithoutLastLine(text)) << '\n' << std::flush;
        return IDNO;
    }
    err_ << ConsoleLines(text) << '\n' << std::flush;
    return IDOK;
}
