#include "app/command_line.h"

#include "app/console_platform.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The console platform's message boxes with the test's own Windows folder.
class TestConsolePlatform : public ConsolePlatform {
public:
    TestConsolePlatform(std::ostream& out, std::ostream& err, std::string windowsFolder)
        : ConsolePlatform(out, err), windowsFolder_(std::move(windowsFolder)) {}

    UINT WindowsDirectory(char* buffer, UINT size) override {
        lstrcpynA(buffer, windowsFolder_.c_str(), static_cast<int>(size));
        return static_cast<UINT>(windowsFolder_.size());
    }

private:
    std::string windowsFolder_;
};

class CommandLineTest : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        TestConsolePlatform platform(out_, err_, temp_ / "Windows");
        return RunCommandLine(args, temp_.Path(), platform, out_, err_);
    }

    TempFolder temp_;
    std::ostringstream out_;
    std::ostringstream err_;
};

}  // namespace

TEST_F(CommandLineTest, SwitchesIgnoreCaseAndTakeSlashOrHyphen) {
    WriteFileBytes(temp_ / "Windows\\mosswin.ini", "[LICINFO]\r\nVersion =MX 2004\r\n");
    for (const char* statusSwitch : {"/status", "-STATUS", "/Status"}) {
        SCOPED_TRACE(statusSwitch);
        EXPECT_EQ(Run({statusSwitch}), 0);
        EXPECT_EQ(out_.str(), "MX version: MX 2004\nCorvane MX customisation version: Not found\n");
        EXPECT_EQ(err_.str(), "");
    }
    for (const char* help : {"/?", "-?"}) {
        SCOPED_TRACE(help);
        EXPECT_EQ(Run({help}), 0);
        EXPECT_EQ(out_.str(), kUsageText);
        EXPECT_EQ(err_.str(), "");
    }
}

TEST_F(CommandLineTest, AnythingElseIsABadCommandLineWithTheUsageOnStandardError) {
    const std::vector<std::vector<std::string>> cases = {
        {"/statos"}, {"status"}, {"/"}, {"/status", "extra"}, {"/activate"}, {"/activate", "XYZ123"},
        {"/activate", "DIRI02", "VUZO04"}, {"/?", "/status"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_EQ(Run(args), 87);
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(err_.str(), kUsageText);
    }
}

TEST_F(CommandLineTest, StatusPrintsAFailedPreconditionToStandardErrorWithoutABox) {
    EXPECT_EQ(Run({"/status"}), 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "Can't find the MX ini file - Contact Orlimar\n");
}

TEST(ConsolePlatform, PrintsMessagesAndAnswersQuestionsNoWithoutAskingThem) {
    std::ostringstream out, err;
    ConsolePlatform platform(out, err);
    EXPECT_EQ(platform.ShowMessage("Can't open the log file:\r\nC:\\x\\Actions_Log.txt", "t", MB_OK | MB_ICONWARNING),
              IDOK);
    EXPECT_EQ(platform.ShowMessage("Done.\r\nNo errors.\r\nDisplay it?", "t", MB_YESNO | MB_ICONINFORMATION), IDNO);
    EXPECT_EQ(err.str(), "Can't open the log file:\nC:\\x\\Actions_Log.txt\n");
    EXPECT_EQ(out.str(), "Done.\nNo errors.\n");
}
