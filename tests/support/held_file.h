#pragma once
// A file held open by "another program" (MX running, an editor) without
// sharing: the system refuses every other open of it with a sharing violation.

#include "probe/unique_handle.h"

#include <gtest/gtest.h>

#include <string>

inline UniqueFile HoldWithoutSharing(const std::string& path) {
    UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(file.IsValid()) << path;
    return file;
}
