#pragma once
// The platform for command-line use: no message box is ever shown and nothing
// waits for input. Messages go to standard error; a question is printed without
// its closing line (the question itself) and answered No.

#include "probe/platform.h"

#include <ostream>

class ConsolePlatform : public Win32Platform {
public:
    ConsolePlatform(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    int ShowMessage(const std::string& text, const std::string& title, UINT style) override;

private:
    std::ostream& out_;
    std::ostream& err_;
};
