#pragma once
// Every file and folder below a folder with its bytes and last-write time, to
// show that something changed nothing on disk.

#include <cstdint>
#include <map>
#include <string>

struct FileState {
    bool folder = false;
    std::string bytes;
    std::uint64_t lastWrite = 0;
    bool operator==(const FileState&) const = default;
};

using TreeSnapshot = std::map<std::string, FileState>;

// The tree below `root`, keyed by path relative to it.
TreeSnapshot SnapshotTree(const std::string& root);

// The paths whose state differs between two snapshots, one per line; empty
// when nothing changed.
std::string TreeDifferences(const TreeSnapshot& before, const TreeSnapshot& after);
