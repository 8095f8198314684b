/*
 * Pure string work on backslash paths that never touches the disk; empty and backslash-free inputs
 * still give defined answers.
 */
#include "probe/paths.h"

std::string StripTrailingBackslash(const std::string& text) {
    if (!text.empty() && text.back() == '\\') return text.substr(0, text.size() - 1);
    return text;
}

std::string JoinFolder(const std::string& folder, const std::string& literal) {
    return folder.empty() ? std::string() : folder + literal;
}

std::string FolderOf(const std::string& path) {
    // "C:\a\b.txt" gives "C:\a", while "C:\b.txt" gives "C:" with no backslash after the drive.
    const auto lastBackslash = path.rfind('\\');
    return lastBackslash == std::string::npos ? std::string() : path.substr(0, lastBackslash);
}

std::string FileNameOf(const std::string& path) {
    return path.substr(path.rfind('\\') + 1);  // npos + 1 is 0: the whole path
}
