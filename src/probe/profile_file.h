#pragma once
// Reading profile (ini) files through the system's profile service.

#include <cstddef>
#include <string>
#include <vector>

// Section names of a profile file in file order; empty for a file without
// sections or without a file. A list longer than `maxBufferChars` keeps the names
// that fit.
inline constexpr std::size_t kMaxSectionNamesBuffer = 16u * 1024u * 1024u;
std::vector<std::string> GetIniSectionNames(const std::string& path,
                                            std::size_t maxBufferChars = kMaxSectionNamesBuffer);
