#pragma once
// Real files in a fresh folder of the test's own, removed afterwards.

#include <optional>
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "\" + relative.
    std::string operator/(const std::string& relative) const { return path_ + "\\" + relative; }

private:
    std::string path_;
};

// Creates the folder and any missing parents.
void MakeFolders(const std::string& path);
// Writes `content` byte for byte, creating missing parent folders.
void WriteFileBytes(const std::string& path, const std::string& content);
// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
void SetReadOnly(const std::string& path, bool readOnly);
// Removes a file or a whole folder tree, read-only entries included.
void RemoveTree(const std::string& path);
// Copies the folder `from` with everything below it to `to` (made as needed).
void CopyTree(const std::string& from, const std::string& to);
