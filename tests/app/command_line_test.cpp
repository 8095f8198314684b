// The command line's table of switches: parsing, the usage made from the
// table, the console platform, and /status.

#include "app/command_line.h"

#include "app/console_platform.h"
#include "support/fake_platform.h"
#include "probe/file_probes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        system_.windowsFolder = temp_ / "Windows";
        system_.localAppDataFolder = temp_ / "Local";
    }

    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        ConsolePlatform console(system_, out_, err_);
        return RunCommandLine(args, temp_.Path(), console, out_, err_);
    }

    TempFolder temp_;
    FakePlatform system_;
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
        EXPECT_EQ(out_.str(), UsageText());
        EXPECT_EQ(err_.str(), "");
    }
}

// What a hurried administrator types: each is refused before anything is read
// or changed, with what was wrong and the usage on standard error.
TEST_F(CommandLineTest, AnythingElseIsABadCommandLineWithTheUsageOnStandardError) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"/statos"}, "Unknown switch: \"/statos\"."},
        {{"status"}, "Not a switch: \"status\"."},
        {{"/"}, "Not a switch: \"/\"."},
        {{"-"}, "Not a switch: \"-\"."},
        {{"--status"}, "Unknown switch: \"--status\"."},
        {{"/activate=DIRI02"}, "Unknown switch: \"/activate=DIRI02\"."},
        {{"/status", "extra"}, "/status takes nothing after it."},
        {{"/?", "/status"}, "/? takes nothing after it."},
        {{"/restore", "DIRI02"}, "/restore takes nothing after it."},
        {{"/activate"}, "/activate needs an edition: DIRI02 or VUZO04."},
        {{"/preview"}, "/preview needs an edition: DIRI02 or VUZO04."},
        {{"/activate", "DIRI02", "VUZO04"}, "/activate takes one edition only."},
        {{"/preview", "VUZO04", "now"}, "/preview takes one edition only."},
        {{"/verify", "DIRI02", "VUZO04"}, "/verify takes one edition only."},
        {{"/activate", "XYZ123"}, "Unknown edition \"XYZ123\": use DIRI02 or VUZO04."},
        {{"/activate", "/DIRI02"}, "Unknown edition \"/DIRI02\": use DIRI02 or VUZO04."},
        {{"/preview", "DIRI2"}, "Unknown edition \"DIRI2\": use DIRI02 or VUZO04."},
        {{"/verify", "all"}, "Unknown edition \"all\": use DIRI02 or VUZO04."},
        {{"/verify", ""}, "Unknown edition \"\": use DIRI02 or VUZO04."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(Run(c.args), kExitBadCommandLine);
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(err_.str(), std::string(c.reason) + "\n\n" + UsageText());
    }
    EXPECT_FALSE(FileExists(temp_ / "Actions_Log.txt"));
}

TEST_F(CommandLineTest, TheUsageListsEverySwitchOfTheTableAndEveryExitCode) {
    const std::string usage = UsageText();
    for (const CommandSwitch& entry : CommandSwitches()) {
        SCOPED_TRACE(entry.name);
        EXPECT_NE(usage.find(std::string("  ") + entry.name), std::string::npos);
        EXPECT_NE(usage.find(entry.help), std::string::npos);
    }
    for (const char* code : {"0 done", "1 done with errors", "2 mosswin.ini", "3 the run", "87 bad", "1618 another"}) {
        EXPECT_NE(usage.find(code), std::string::npos) << code;
    }
    EXPECT_NE(usage.find("ActivateCustomisation.com"), std::string::npos) << "names the twin for prompts";
    EXPECT_NE(usage.find("start /wait"), std::string::npos);
}

// Every switch that reads the installation stops at a failed precondition with
// exit code 2, the reason on standard error, and no box.
TEST_F(CommandLineTest, AFailedPreconditionIsExitTwoForEverySwitchThatReadsTheInstallation) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"/status"}, {"/activate", "DIRI02"}, {"/preview", "VUZO04"}, {"/verify"}, {"/restore"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args), kExitDiscoveryFailed);
        EXPECT_EQ(out_.str(), "");
        EXPECT_EQ(err_.str(), "Can't find the MX ini file - Contact Orlimar\n");
    }
    EXPECT_TRUE(system_.messages.empty());
    EXPECT_FALSE(FileExists(temp_ / "Actions_Log.txt"));
}

// MX started without a manifest by a standard user may read a per-user copy of
// mosswin.ini that UAC keeps in the user's VirtualStore; /status warns of it.
TEST_F(CommandLineTest, StatusWarnsOfAPerUserCopyOfMosswinIni) {
    WriteFileBytes(temp_ / "Windows\\mosswin.ini", "[LICINFO]\r\nVersion =MX 2004\r\n");
    const std::string copy = temp_ / ("Local\\VirtualStore" + temp_.Path().substr(2) + "\\Windows\\mosswin.ini");
    WriteFileBytes(copy, "[LICINFO]\r\nVersion =older\r\n");

    EXPECT_EQ(Run({"/status"}), kExitDone);

    EXPECT_EQ(out_.str(), "MX version: MX 2004\nCorvane MX customisation version: Not found\n");
    EXPECT_EQ(err_.str(), "Warning: a per-user copy of mosswin.ini is in " + copy +
                              ": MX started by this user may read it instead of " + temp_ / "Windows\\mosswin.ini" +
                              "\n");
}

TEST(ConsolePlatform, PrintsMessagesAnswersNoStartsNothingAndPassesTheSystemThrough) {
    std::ostringstream out, err;
    FakePlatform system;
    system.windowsFolder = "D:\\WINNT";
    system.timeSeparator = ".";
    ConsolePlatform console(system, out, err);

    EXPECT_EQ(console.ShowMessage("Can't open the log file:\r\nC:\\x\\Actions_Log.txt", "t", MB_OK | MB_ICONWARNING),
              IDOK);
    EXPECT_EQ(console.ShowMessage("Done.\r\nNo errors.\r\nDisplay it?", "t", MB_YESNO | MB_ICONINFORMATION), IDNO);
    console.RunAndWait("C:\\windows\\notepad.exe", "Notepad.exe \"x\"");
    EXPECT_FALSE(console.ShowHelpContext(nullptr, "help.chm", 2000));
    EXPECT_EQ(err.str(), "Can't open the log file:\nC:\\x\\Actions_Log.txt\n");
    EXPECT_EQ(out.str(), "Done.\nNo errors.\n");
    EXPECT_TRUE(system.messages.empty());
    EXPECT_TRUE(system.runs.empty());
    EXPECT_TRUE(system.helpRequests.empty());

    char folder[MAX_PATH] = {};
    console.WindowsDirectory(folder, MAX_PATH);
    EXPECT_STREQ(folder, "D:\\WINNT");
    EXPECT_EQ(console.TimeSeparator(), ".");
    EXPECT_EQ(console.LocalTime().wYear, system.now.wYear);
}
