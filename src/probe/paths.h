#pragma once
// Paths as plain ANSI text: folder values are kept without a trailing "\" and
// joined with literals that carry their own leading "\".

#include <string>

// `text` without one trailing "\" (at most one is removed).
std::string StripTrailingBackslash(const std::string& text);

// A folder value joined with a literal that starts with "\". An empty folder is
// never used as a prefix (it would name the root of the current drive): the
// answer is then empty, which no file service finds.
std::string JoinFolder(const std::string& folder, const std::string& literal);

// Everything before the last "\" of `path`; empty when it has none.
std::string FolderOf(const std::string& path);
// Everything after the last "\" of `path`; the whole path when it has none.
std::string FileNameOf(const std::string& path);
