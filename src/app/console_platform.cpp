/*
 * Answers message calls on a console: plain messages go to standard error, and a Yes/No question
 * prints its text to standard output and is answered No.
 */
#include "app/console_platform.h"

#include "probe/text.h"

namespace {

// Text with no CR LF gives empty text, so a one-line question prints as an empty line.
std::string WithoutLastLine(const std::string& text) {
    const auto lastBreak = text.rfind("\r\n");
    return lastBreak == std::string::npos ? std::string() : text.substr(0, lastBreak);
}

}  // namespace

int ConsolePlatform::ShowMessage(const std::string& text, const std::string&, UINT style) {
    if ((style & MB_TYPEMASK) == MB_YESNO) {
        out_.Line(WithNewlines(WithoutLastLine(text)));
        return IDNO;
    }
    err_.Line(WithNewlines(text));
    return IDOK;
}
