#pragma once
// Where console text goes: a standard handle, or a string in tests. Each
// Write is one write to the handle, so a line reaches a console or a pipe
// whole and at once, even from a program that is ended right after it.

#include <windows.h>

#include <functional>
#include <string>

class TextOutput {
public:
    using Writer = std::function<void(const std::string&)>;

    // Text goes nowhere.
    TextOutput() = default;
    explicit TextOutput(Writer writer) : write_(std::move(writer)) {}

    void Write(const std::string& text) const {
        if (write_ && !text.empty()) write_(text);
    }
    // `text` and a line end ("\n": console text).
    void Line(const std::string& text) const { Write(text + '\n'); }

private:
    Writer write_;
};

// Writes to a console, pipe or file handle; text for a handle that is null or
// invalid, or that refuses it, is dropped.
TextOutput HandleOutput(HANDLE handle);

// Appends to `text`, which must outlive the output.
TextOutput StringOutput(std::string& text);
