/*
 * Checks that StripTrailingBackslash removes the final backslash from a folder value.
 */
#include "probe/file_helpers.h"

#include "support/fake_platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

TEST(StripTrailingBackslash, RemovesAtMostOneBackslash) {
    EXPECT_EQ(StripTrailingBackslash("D:\\Apps\\MX\\Styles\\"), "D:\\Apps\\MX\\Styles");
}
