// Discovery on damaged or unusual mosswin.ini files: it must neither crash nor
// hang, and it reports what the profile service reads.

#include "probe/discovery.h"

#include "support/fake_platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Each test gets a fresh temporary folder as the fake platform's Windows folder, so discovery sees
// only the mosswin.ini that the test writes.
class BadInputTest : public ::testing::Test {
protected:
    BadInputTest() { platform_.windowsFolder = windows_; }

    // Writes the content as mosswin.ini and runs discovery once. A run of 20 seconds or more fails
    // the test without stopping it, which catches a hang on huge or odd input. Returns whether
    // discovery completed.
    bool Discover(const std::string& iniContent) {
        WriteFileBytes(windows_ + "\\mosswin.ini", iniContent);
        const auto start = std::chrono::steady_clock::now();
        const bool complete = ReadMxConfiguration(state_, platform_);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        return complete;
    }

    // Reads a fixture as raw bytes from the source tree. The result's value is taken unchecked, so
    // the fixture is expected to exist.
    static std::string Fixture(const char* name) {
        return ReadFileBytes(std::string(TEST_SOURCE_DIR) + "\\probe\\fixtures\\" + name).value();
    }

    TempFolder temp_;
    std::string windows_ = temp_ / "Windows";
    FakePlatform platform_;
    InstallationState state_;
};

}  // namespace

TEST_F(BadInputTest, EmptyAndBinaryFilesReadAsNothingFound) {
    for (const std::string& content : {std::string(), Fixture("garbage.ini")}) {
        SCOPED_TRACE(content.size());
        // The state is reset each round so values left by the first content cannot satisfy the
        // checks for the second.
        state_ = {};
        ASSERT_TRUE(Discover(content));
        EXPECT_TRUE(platform_.messages.empty());
        EXPECT_EQ(state_.MxVersion, "");
        // Detection still runs on empty folders and answers "Not found" rather than leaving the
        // field empty.
        EXPECT_EQ(state_.ActiveVersion, "Not found");
        EXPECT_EQ(state_.ChangeSection, "");
    }
}

TEST_F(BadInputTest, DuplicateSectionsAndKeysAnswerTheFirstOccurrence) {
    ASSERT_TRUE(Discover(Fixture("duplicates.ini")));
    EXPECT_EQ(state_.MxVersion, "first");
    EXPECT_EQ(state_.PrivateMacrosFolder, "D:\\Payload\\CVN_macros\\DIRI02");
    EXPECT_EQ(state_.ActiveVersion, "DIRI02");
    EXPECT_EQ(state_.ChangeSection, "MXAcChange16");
}

TEST_F(BadInputTest, LinesWithoutEqualsSignsAndBrokenHeadersAreNotValues) {
    ASSERT_TRUE(Discover(Fixture("no-equals.ini")));
    EXPECT_EQ(state_.MxVersion, "");
    EXPECT_EQ(state_.MossExecFolder, "");
    EXPECT_EQ(state_.MossSysFolder, "D:\\Apps\\MX\\Sys=extra") << "only the first = separates key and value";
}

TEST_F(BadInputTest, AMegabyteOfSectionsAndVeryLongValues) {
    // Both values are 5000 characters long. The edition code comes after 5000 's', so it lies past
    // what is read.
    std::string ini = "[LICINFO]\r\nVersion=" + std::string(5000, 'v') + "\r\n";
    ini += "[METRIC LOCATIONS]\r\nPrivateStyles=" + std::string(5000, 's') + "VUZO04\r\n";
    // 20000 sections of about 50 bytes each push the file past one megabyte. The only MXAcChange
    // section is last, so the whole section list must be read to find it.
    for (int i = 0; i < 20000; ++i) ini += "[Section number " + std::to_string(i) + " padding padding padding]\r\nk=v\r\n";
    ini += "[Last MXAcChange section]\r\n";
    ASSERT_GT(ini.size(), 1000000u);

    ASSERT_TRUE(Discover(ini));

    // A 5000-character value is expected to be cut to its first 999 characters.
    EXPECT_EQ(state_.MxVersion, std::string(999, 'v'));
    EXPECT_EQ(state_.ActiveVersion, "Not found") << "the code lies beyond the 999 characters read";
    EXPECT_EQ(state_.ChangeSection, "Last MXAcChange section");
}
