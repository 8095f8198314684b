/*
 * Saves named files from the real Windows folder, reached through the real platform, and restores
 * each when the guard goes. A file that was missing at the start is deleted at the end.
 */
#include "support/windows_folder_files.h"

#include "probe/platform.h"
#include "probe/system_folders.h"
#include "support/temp_folder.h"

ScopedWindowsFolderFiles::ScopedWindowsFolderFiles(std::vector<std::string> names) {
    Win32Platform platform;
    folder_ = GetWindowsFolder(platform);
    // A missing or unreadable file is saved as no content.
    for (const std::string& name : names) saved_.emplace_back(name, ReadFileBytes(PathOf(name)));
}

ScopedWindowsFolderFiles::~ScopedWindowsFolderFiles() {
    for (const auto& [name, content] : saved_) {
        // A saved file is written back with its old bytes. One that had no content is removed,
        // along with anything made under that name since.
        if (content) {
            WriteFileBytes(PathOf(name), *content);
        } else {
            RemoveTree(PathOf(name));
        }
    }
}
