// The command line's table of switches: parsing, the usage made from the
// table, the console platform, and /status.

#include "app/command_line.h"

#include "app/console_platform.h"
#include "app/program_arguments.h"
#include "support/fake_platform.h"
#include "probe/file_probes.h"
#include "support/captured_output.h"
#include "support/held_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        system_.windowsFolder = temp_ / "Windows";
        system_.localAppDataFolder = temp_ / "Local";
    }

    int Run(const std::vector<std::string>& args) {
        console_.Clear();
        ConsolePlatform console(system_, console_.outSink, console_.errSink);
        return RunCommandLine(args, temp_.Path(), console, console_.outSink, console_.errSink);
    }

    TempFolder temp_;
    FakePlatform system_;
    CapturedOutput console_;
    const std::string& out_ = console_.out;
    const std::string& err_ = console_.err;
};

}  // namespace

TEST_F(CommandLineTest, SwitchesIgnoreCaseAndTakeSlashOrHyphen) {
    WriteFileBytes(temp_ / "Windows\\mosswin.ini", "[LICINFO]\r\nVersion =MX 2004\r\n");
    for (const char* statusSwitch : {"/status", "-STATUS", "/Status"}) {
        SCOPED_TRACE(statusSwitch);
        EXPECT_EQ(Run({statusSwitch}), 0);
        EXPECT_EQ(out_, "MX version: MX 2004\nCorvane MX customisation version: Not found\n");
        EXPECT_EQ(err_, "");
    }
    for (const char* help : {"/?", "-?"}) {
        SCOPED_TRACE(help);
        EXPECT_EQ(Run({help}), 0);
        EXPECT_EQ(out_, UsageText());
        EXPECT_EQ(err_, "");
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
        EXPECT_EQ(out_, "");
        EXPECT_EQ(err_, std::string(c.reason) + "\n\n" + UsageText());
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
// The switches that change the installation also leave the reason in the log:
// run by an installer, with no one watching, that is where it is read.
TEST_F(CommandLineTest, AFailedPreconditionIsExitTwoForEverySwitchThatReadsTheInstallation) {
    const struct {
        std::vector<std::string> args;
        bool logged;
    } cases[] = {{{"/status"}, false},
                 {{"/activate", "DIRI02"}, true},
                 {{"/preview", "VUZO04"}, false},
                 {{"/verify"}, false},
                 {{"/restore"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        RemoveTree(temp_ / "Actions_Log.txt");
        EXPECT_EQ(Run(c.args), kExitDiscoveryFailed);
        EXPECT_EQ(out_, "");
        EXPECT_EQ(err_, "Can't find the MX ini file - Contact Orlimar\n");
        const std::string log = ReadFileBytes(temp_ / "Actions_Log.txt").value_or("");
        if (c.logged) {
            EXPECT_NE(log.find("\r\n\r\nAction error - nothing was changed: Can't find the MX ini file - Contact "
                               "Orlimar\r\n\r\nFinished\r\n"),
                      std::string::npos)
                << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
    EXPECT_TRUE(system_.messages.empty());
}

// MX started without a manifest by a standard user may read a per-user copy of
// mosswin.ini that UAC keeps in the user's VirtualStore; /status warns of it.
TEST_F(CommandLineTest, StatusWarnsOfAPerUserCopyOfMosswinIni) {
    WriteFileBytes(temp_ / "Windows\\mosswin.ini", "[LICINFO]\r\nVersion =MX 2004\r\n");
    const std::string copy = temp_ / ("Local\\VirtualStore" + temp_.Path().substr(2) + "\\Windows\\mosswin.ini");
    WriteFileBytes(copy, "[LICINFO]\r\nVersion =older\r\n");

    EXPECT_EQ(Run({"/status"}), kExitDone);

    EXPECT_EQ(out_, "MX version: MX 2004\nCorvane MX customisation version: Not found\n");
    EXPECT_EQ(err_, "Warning: a per-user copy of mosswin.ini is in " + copy +
                              ": MX started by this user may read it instead of " + temp_ / "Windows\\mosswin.ini" +
                              "\n");
}

// A standard user may read mosswin.ini but not write it: the switches that only
// look still work (the preview predicting the writes that would fail); the
// ones that change refuse with the reason, before anything changes.
TEST_F(CommandLineTest, SwitchesThatOnlyReadWorkWithoutWriteAccessToMosswinIni) {
    const std::string ini = temp_ / "Windows\\mosswin.ini";
    WriteFileBytes(ini, "[LICINFO]\r\nVersion =MX 2004\r\n[METRIC LOCATIONS]\r\nPublicStyles=" + temp_.Path() +
                            "\r\n[MXAcChange 16]\r\n");
    SetReadOnly(ini, true);
    const std::string noWriteAccess = "You don't have write access to mosswin.ini - Check with your system administrator\n";

    EXPECT_EQ(Run({"/status"}), kExitDone);
    EXPECT_EQ(out_, "MX version: MX 2004\nCorvane MX customisation version: Not found\n");
    EXPECT_EQ(Run({"/verify", "DIRI02"}), kExitDoneWithErrors);
    EXPECT_EQ(err_, "");
    EXPECT_EQ(Run({"/preview", "DIRI02"}), kExitDoneWithErrors);
    EXPECT_NE(out_.find("Action error - Unable to set mosswin.ini [METRIC LOCATIONS]PrivateMacros to "),
              std::string::npos)
        << out_;
    EXPECT_EQ(err_, "");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"/activate", "DIRI02"},
                                                                                       {"/restore"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args), kExitDiscoveryFailed);
        EXPECT_EQ(err_, noWriteAccess);
    }
}

// Another program holding mosswin.ini is no matter of rights: its own reason,
// for every switch, with the exit code of a file that cannot be used.
TEST_F(CommandLineTest, AMosswinIniInUseIsToldAsSuchNotAsMissingRights) {
    const std::string ini = temp_ / "Windows\\mosswin.ini";
    WriteFileBytes(ini, "[LICINFO]\r\nVersion =MX 2004\r\n");
    const UniqueFile held = HoldWithoutSharing(ini);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"/status"}, {"/activate", "DIRI02"}, {"/preview", "VUZO04"}, {"/verify"}, {"/restore"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args), kExitDiscoveryFailed);
        EXPECT_EQ(err_, "mosswin.ini is in use by another program - Close MX (or the program that holds it) and try "
                        "again\n");
    }
}

// The command line as the system hands it over, split as the C runtime does,
// and no letter taken for the ASCII letter it looks like.
TEST(SplitCommandLine, SplitsAsTheRuntimeDoesAndKeepsLookAlikesApart) {
    const struct {
        const char* why;
        std::wstring line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a program path with blanks", L"\"C:\\Program Files\\x.com\" /activate DIRI02", {"/activate", "DIRI02"}},
        {"no arguments", L"x.com", {}},
        {"blanks and tabs between", L"x.com  /verify\t VUZO04 ", {"/verify", "VUZO04"}},
        {"a quoted argument", L"x.com \"a b\" c", {"a b", "c"}},
        {"an empty quoted argument", L"x.com /verify \"\"", {"/verify", ""}},
        {"backslashes before a quote halve", L"x.com \"a\\\\\" b", {"a\\", "b"}},
        {"an odd backslash makes a quote literal", L"x.com a\\\"b", {"a\"b"}},
        {"backslashes elsewhere stay", L"x.com C:\\a\\b", {"C:\\a\\b"}},
        {"two quotes inside quotes are one", L"x.com \"a\"\"b\"", {"a\"b"}},
        {"full-width letters", L"x.com /activate \xFF24\xFF29\xFF32\xFF29\xFF10\xFF12", {"/activate", "??????"}},
        {"a dotted capital I", L"x.com /activate D\x0130RI02", {"/activate", "D?RI02"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments);
    }
}

TEST(ConsolePlatform, PrintsMessagesAnswersNoStartsNothingAndPassesTheSystemThrough) {
    CapturedOutput captured;
    const std::string& out = captured.out;
    const std::string& err = captured.err;
    FakePlatform system;
    system.windowsFolder = "D:\\WINNT";
    system.timeSeparator = ".";
    ConsolePlatform console(system, captured.outSink, captured.errSink);

    EXPECT_EQ(console.ShowMessage("Can't open the log file:\r\nC:\\x\\Actions_Log.txt", "t", MB_OK | MB_ICONWARNING),
              IDOK);
    EXPECT_EQ(console.ShowMessage("Done.\r\nNo errors.\r\nDisplay it?", "t", MB_YESNO | MB_ICONINFORMATION), IDNO);
    console.RunAndWait("C:\\windows\\notepad.exe", "Notepad.exe \"x\"");
    EXPECT_FALSE(console.ShowHelpContext(nullptr, "help.chm", 2000));
    EXPECT_EQ(err, "Can't open the log file:\nC:\\x\\Actions_Log.txt\n");
    EXPECT_EQ(out, "Done.\nNo errors.\n");
    EXPECT_TRUE(system.messages.empty());
    EXPECT_TRUE(system.runs.empty());
    EXPECT_TRUE(system.helpRequests.empty());

    char folder[MAX_PATH] = {};
    console.WindowsDirectory(folder, MAX_PATH);
    EXPECT_STREQ(folder, "D:\\WINNT");
    EXPECT_EQ(console.TimeSeparator(), ".");
    EXPECT_EQ(console.LocalTime().wYear, system.now.wYear);
}
