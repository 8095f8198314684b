#pragma once
// Small operations on ANSI text.

#include <string>

// True when `text` contains `part`, ignoring the case of ASCII letters.
bool ContainsIgnoringCase(const std::string& text, const std::string& part);

// `text` with ASCII letters in upper case; other characters unchanged.
std::string UpperAscii(std::string text);

// `text` with each CR LF pair as "\n": message and log texts for a console.
std::string WithNewlines(const std::string& text);
