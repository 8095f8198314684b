#pragma once
// Files in the prefix's real Windows folder, where the real program looks for
// mosswin.ini, put back as they were when the guard goes.

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScopedWindowsFolderFiles {
public:
    explicit ScopedWindowsFolderFiles(std::vector<std::string> names);
    ~ScopedWindowsFolderFiles();
    ScopedWindowsFolderFiles(const ScopedWindowsFolderFiles&) = delete;
    ScopedWindowsFolderFiles& operator=(const ScopedWindowsFolderFiles&) = delete;
    std::string PathOf(const std::string& name) const { return folder_ + "\\" + name; }

private:
    std::string folder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
