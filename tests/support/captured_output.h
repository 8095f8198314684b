#pragma once
// Standard output and error of a switch run, kept in strings.

#include "probe/text_output.h"

#include <string>

struct CapturedOutput {
    CapturedOutput() = default;
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    void Clear() {
        out.clear();
        err.clear();
    }

    std::string out;
    std::string err;
    const TextOutput outSink = StringOutput(out);
    const TextOutput errSink = StringOutput(err);
};
