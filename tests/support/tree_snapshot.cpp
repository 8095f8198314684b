/*
 * Records every entry below a folder in a map keyed by relative path, and lists how two such
 * snapshots differ. Walk goes down the tree by recursion and fills one shared map. Files keep
 * their bytes and last-write time; folders only their kind. TreeDifferences compares by path and
 * reports gone, changed and new entries.
 */
#include "support/tree_snapshot.h"

#include "probe/unique_handle.h"
#include "support/temp_folder.h"

namespace {

// `relative` starts empty, so each key starts with a backslash. For example,
// "\MX\MossSys\defmods.txt".
void Walk(const std::string& root, const std::string& relative, TreeSnapshot& snapshot) {
    WIN32_FIND_DATAA entry{};
    UniqueFind search(::FindFirstFileA((root + relative + "\\*").c_str(), &entry));
    if (!search) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = relative + "\\" + name;
        FileState state;
        state.folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The two 32-bit halves of the FILETIME make one 64-bit number, so equal times compare
        // equal.
        state.lastWrite = (static_cast<std::uint64_t>(entry.ftLastWriteTime.dwHighDateTime) << 32) |
                          entry.ftLastWriteTime.dwLowDateTime;
        if (state.folder) {
            state.lastWrite = 0;  // a folder's time changes with what is looked up in it under some systems
            Walk(root, path, snapshot);
        } else {
            // A file that cannot be read, such as one held without sharing, gets a fixed text
            // instead of stopping the snapshot.
            state.bytes = ReadFileBytes(root + path).value_or("<unreadable>");
        }
        snapshot[path] = state;
    } while (::FindNextFileA(search.Get(), &entry));
}

}  // namespace

TreeSnapshot SnapshotTree(const std::string& root) {
    TreeSnapshot snapshot;
    Walk(root, "", snapshot);
    return snapshot;
}

// Because the snapshots are maps, the lines come out in path order: first gone and changed paths
// from `before`, then new paths from `after`.
std::string TreeDifferences(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::string differences;
    for (const auto& [path, state] : before) {
        const auto now = after.find(path);
        if (now == after.end()) differences += "gone: " + path + "\n";
        else if (!(now->second == state)) differences += "changed: " + path + "\n";
    }
    for (const auto& [path, state] : after) {
        if (before.count(path) == 0) differences += "new: " + path + "\n";
    }
    return differences;
}
