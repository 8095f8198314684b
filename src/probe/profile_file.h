#pragma once
// Reading profile (ini) files through the system's profile service.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Section names of a profile file in file order; empty for a file without
// sections or without a file. A list longer than `maxBufferChars` keeps the names
// that fit.
inline constexpr std::size_t kMaxSectionNamesBuffer = 16u * 1024u * 1024u;
std::vector<std::string> GetIniSectionNames(const std::string& path,
                                            std::size_t maxBufferChars = kMaxSectionNamesBuffer);

// The key names of one section, in file order; empty when the section or the
// file is missing.
std::vector<std::string> GetIniKeyNames(const std::string& path, const std::string& section);

// The value of `key` in `section`, whatever its length; nothing when the
// section has no such key (letter case ignored, as the service does).
std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section, const std::string& key);
