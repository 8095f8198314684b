/*
 * Splits the UTF-16 command line as the C runtime does and converts each argument to ANSI text. It
 * skips the program's name first, then reads one argument at a time while tracking backslash runs
 * and whether quoting is on. Letters the code page lacks become "?".
 */
#include "app/program_arguments.h"

#include <windows.h>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call, with no buffer, answers the byte count needed; the second fills a string of
    // exactly that length, so no NUL is added.
    const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, "?", nullptr);
    std::string ansi(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(), length, "?", nullptr);
    return ansi;
}

// Past the program's name: quoted, or up to the first blank; no escapes.
std::size_t AfterProgramName(const std::wstring& line) {
    std::size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        at = line.find(L'"', 1);
        // An unclosed quote makes the whole line the program's name, which leaves no arguments.
        return at == std::wstring::npos ? line.size() : at + 1;
    }
    while (at < line.size() && !IsBlank(line[at])) ++at;
    return at;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::wstring& line) {
    std::vector<std::string> arguments;
    std::size_t at = AfterProgramName(line);
    for (;;) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at >= line.size()) break;
        std::wstring argument;
        bool quoted = false;
        for (; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
            std::size_t backslashes = 0;
            for (; at < line.size() && line[at] == L'\\'; ++at) ++backslashes;
            // Example: three backslashes then a quote give one backslash and a literal quote,
            // while two backslashes then a quote give one backslash and toggle quoting.
            if (at < line.size() && line[at] == L'"') {
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    argument += L'"';
                } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                    argument += L'"';  // "" inside quotes: one quote, still quoted
                    ++at;
                } else {
                    quoted = !quoted;
                }
                // The loop's increment steps past the quote; after a doubled quote, at was already
                // moved onto the second quote.
                continue;
            }
            // Backslashes not followed by a quote are kept literally, as in folder paths.
            argument.append(backslashes, L'\\');
            if (at >= line.size()) break;
            // A blank outside quotes ends the argument and is left for the outer loop to skip.
            if (!quoted && IsBlank(line[at])) break;
            argument += line[at];
        }
        // An argument made only of quotes is still pushed, as empty text.
        arguments.push_back(ToAnsi(argument));
    }
    return arguments;
}

std::vector<std::string> ProgramArguments() { return SplitCommandLine(::GetCommandLineW()); }
