// /activate EDITION: a whole run without the dialog, on the MxInstallation
// fixture, through the real console platform.

#include "app/command_line.h"

#include "app/console_platform.h"
#include "probe/file_probes.h"
#include "probe/text.h"
#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class ActivateSwitch : public ::testing::Test {
protected:
    ActivateSwitch() {
        mx.Attach(system);
        system.now = SYSTEMTIME{2026, 3, 4, 5, 9, 30, 0, 0};
    }

    int Run(const std::vector<std::string>& args) {
        ConsolePlatform console(system, out, err);
        const int code = RunCommandLine(args, mx.payloadFolder, console, out, err);
        EXPECT_TRUE(system.runs.empty()) << "Notepad must never start from the command line";
        EXPECT_TRUE(system.messages.empty()) << "no box from the command line";
        return code;
    }

    std::string Log() const { return ReadFileBytes(mx.LogPath()).value_or("<no log>"); }

    std::string Summary(const char* errorLine) const {
        return std::string("CV MX cutomisation activation complete.\n") + errorLine +
               "\nActivation actions logged to file:\n" + mx.LogPath() + "\n";
    }

    MxInstallation mx;
    FakePlatform system;
    std::ostringstream out, err;
};

TEST_F(ActivateSwitch, CleanRunExitsZeroPrintingTheLogAndTheSummaryWithoutItsQuestion) {
    EXPECT_EQ(Run({"/activate", "vuzo04"}), kExitDone);

    EXPECT_EQ(err.str(), "");
    const std::string log = Log();
    EXPECT_NE(log.find("Activating Corvane MX customisation version: VUZO04\r\n"), std::string::npos);
    EXPECT_NE(log.find("Date:  05-03-2026     Time:  09:30:00 AM\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Action error - "), std::string::npos) << log;
    EXPECT_EQ(out.str(), WithNewlines(log) + Summary("No errors encountered."));
    EXPECT_EQ(mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), mx.payloadFolder + "\\CVN_macros\\VUZO04");
}

TEST_F(ActivateSwitch, RunWithErrorsExitsOneWithTheWarningOnStandardError) {
    RemoveTree(mx.publicStylesFolder);

    EXPECT_EQ(Run({"-ACTIVATE", "Diri02"}), kExitDoneWithErrors);

    const std::string warning = "Action error -  Public Styles folder does not exist: " + mx.publicStylesFolder;
    EXPECT_EQ(err.str(), warning + "\n");
    EXPECT_EQ(out.str(), WithNewlines(Log()) + Summary("Errors encountered."));
    EXPECT_NE(Log().find(warning + "\r\n"), std::string::npos);
}

TEST_F(ActivateSwitch, FailedDiscoveryExitsTwoAndChangesNothing) {
    const std::string ini = ReadFileBytes(mx.iniPath).value();
    SetReadOnly(mx.iniPath, true);

    EXPECT_EQ(Run({"/activate", "DIRI02"}), kExitDiscoveryFailed);

    EXPECT_EQ(err.str(), "You don't have write access to mosswin.ini - Check with your system administrator\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(FileExists(mx.LogPath()));
    EXPECT_EQ(ReadFileBytes(mx.iniPath), ini);
    EXPECT_EQ(ReadFileBytes(mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
}

TEST_F(ActivateSwitch, UnexpectedFailureExitsThreeWithTheErrorOnStandardError) {
    system.clockFailure = "the clock stopped";
    EXPECT_EQ(Run({"/activate", "DIRI02"}), kExitRunFailed);

    const std::string error = "An Error occurred in ActivateCustomisationVersion: \r\nthe clock stopped";
    EXPECT_EQ(err.str(), WithNewlines(error) + "\n");
    EXPECT_EQ(Log(), error + "\r\n\r\nFinished\r\n\r\n");
    EXPECT_EQ(out.str(), WithNewlines(Log()));  // the entries, and no summary
}

TEST_F(ActivateSwitch, UnknownOrMissingEditionExits87AndTouchesNothing) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"/activate"}, {"/activate", "DIRI03"}, {"/activate", ""}}) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : "(none)");
        out.str("");
        err.str("");
        EXPECT_EQ(Run(args), kExitBadCommandLine);
        EXPECT_EQ(err.str().substr(err.str().find("\n\n") + 2), UsageText());
        EXPECT_FALSE(FileExists(mx.LogPath()));
    }
}

}  // namespace
