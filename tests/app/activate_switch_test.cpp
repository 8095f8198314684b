// /activate EDITION: a whole run without the dialog, on the MxInstallation
// fixture, through the real console platform.

#include "app/command_line.h"

#include "app/console_platform.h"
#include "probe/file_probes.h"
#include "probe/text.h"
#include "support/fake_platform.h"
#include "support/mx_installation.h"
#include "support/captured_output.h"
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"

#include <gtest/gtest.h>

namespace {

// Runs RunCommandLine through a real ConsolePlatform over the fake system and captures standard
// output and standard error.
class ActivateSwitch : public ::testing::Test {
protected:
    ActivateSwitch() {
        mx.Attach(system);
        // SYSTEMTIME fields are year, month, day of week, day, hour, minute, second and
        // milliseconds, so the header reads 05-03-2026 and 09:30:00 AM.
        system.now = SYSTEMTIME{2026, 3, 4, 5, 9, 30, 0, 0};
    }

    // Run does not clear the captured output; tests that run twice call captured.Clear().
    int Run(const std::vector<std::string>& args) {
        ConsolePlatform console(system, captured.outSink, captured.errSink);
        const int code = RunCommandLine(args, mx.payloadFolder, console, captured.outSink, captured.errSink);
        // These checks make any command-line run fail the test if it starts Notepad or shows a
        // message box on the fake system.
        EXPECT_TRUE(system.runs.empty()) << "Notepad must never start from the command line";
        EXPECT_TRUE(system.messages.empty()) << "no box from the command line";
        return code;
    }

    // A missing log reads as "<no log>", so the comparisons fail with a readable value instead of
    // throwing.
    std::string Log() const { return ReadFileBytes(mx.LogPath()).value_or("<no log>"); }

    // The console's closing lines: title, error-state line, then the path the log was written to.
    std::string Summary(const char* errorLine) const {
        return std::string("CV MX cutomisation activation complete.\n") + errorLine +
               "\nActivation actions logged to file:\n" + mx.LogPath() + "\n";
    }

    MxInstallation mx;
    FakePlatform system;
    CapturedOutput captured;
    std::string& out = captured.out;
    std::string& err = captured.err;
};

TEST_F(ActivateSwitch, CleanRunExitsZeroPrintingTheLogAndTheSummaryWithoutItsQuestion) {
    // The lower-case edition is accepted; the log names it as VUZO04.
    EXPECT_EQ(Run({"/activate", "vuzo04"}), kExitDone);

    EXPECT_EQ(err, "");
    const std::string log = Log();
    EXPECT_NE(log.find("Activating Corvane MX customisation version: VUZO04\r\n"), std::string::npos);
    EXPECT_NE(log.find("Date:  05-03-2026     Time:  09:30:00 AM\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Action error - "), std::string::npos) << log;
    // Standard output is the log with its CRLFs turned to newlines, followed by the summary with
    // no question after it.
    EXPECT_EQ(out, WithNewlines(log) + Summary("No errors encountered."));
    EXPECT_EQ(mx.ReadIni("METRIC LOCATIONS", "PrivateMacros"), mx.payloadFolder + "\\CVN_macros\\VUZO04");
}

TEST_F(ActivateSwitch, RunWithErrorsExitsOneWithTheWarningOnStandardError) {
    // A missing folder fails only its own action: the run goes on and exits 1.
    RemoveTree(mx.publicStylesFolder);

    // The switch matches whatever its case and a leading dash; the edition also matches in mixed
    // case.
    EXPECT_EQ(Run({"-ACTIVATE", "Diri02"}), kExitDoneWithErrors);

    const std::string warning = "Action error -  Public Styles folder does not exist: " + mx.publicStylesFolder;
    EXPECT_EQ(err, warning + "\n");
    EXPECT_EQ(out, WithNewlines(Log()) + Summary("Errors encountered."));
    EXPECT_NE(Log().find(warning + "\r\n"), std::string::npos);
}

TEST_F(ActivateSwitch, FailedDiscoveryExitsTwoChangesNothingAndLogsWhy) {
    const std::string ini = ReadFileBytes(mx.iniPath).value();
    // A read-only mosswin.ini makes discovery fail before any action; the contents saved above
    // prove it stays unchanged.
    SetReadOnly(mx.iniPath, true);

    EXPECT_EQ(Run({"/activate", "DIRI02"}), kExitDiscoveryFailed);

    const std::string reason = "You don't have write access to mosswin.ini - Check with your system administrator";
    EXPECT_EQ(err, reason + "\n");
    // A failed discovery prints nothing to standard output. Its log has empty version fields
    // because nothing was read.
    EXPECT_EQ(out, "");
    // The log says why, for an administrator who reads only the log.
    EXPECT_EQ(Log(),
              "CV MX customisation\r\n"
              "Date:  05-03-2026     Time:  09:30:00 AM\r\n"
              "Existing MX version: \r\n"
              "Existing Corvane MX customisation version: \r\n"
              "Activating Corvane MX customisation version: DIRI02\r\n"
              "\r\n"
              "Action error - nothing was changed: " + reason + "\r\n"
              "\r\nFinished\r\n\r\n");
    EXPECT_EQ(ReadFileBytes(mx.iniPath), ini);
    // MX's own MXRoad.pss is still in place, so no copy was made.
    EXPECT_EQ(ReadFileBytes(mx.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
}

// A path longer than Windows' ANSI file services take would fail its action
// alone, halfway through the run: the run refuses before anything changes.
TEST_F(ActivateSwitch, APathTooLongIsRefusedBeforeAnythingChanges) {
    // 219 characters: the log fits, the survey table's 261 characters do not.
    const std::string payload = mx.root + "\\" + std::string(219 - mx.root.size() - 1, 'p');
    // Appending \MXChange\CVN_Tables\CVN_DIRI02 Survey.tbl (42 characters) to this 219-character
    // payload gives 261, over 259. The log's \Actions_Log.txt gives 235, which fits.
    ASSERT_EQ(payload.size(), 219u);
    // The folder is made before the snapshot, so only changes made by the run show.
    MakeFolders(payload);
    const TreeSnapshot before = SnapshotTree(mx.root);
    // RunCommandLine is called directly because this payload folder is not the fixture's.
    ConsolePlatform console(system, captured.outSink, captured.errSink);

    EXPECT_EQ(RunCommandLine({"/activate", "DIRI02"}, payload, console, captured.outSink, captured.errSink),
              kExitDiscoveryFailed);

    const std::string tooLong = payload + "\\MXChange\\CVN_Tables\\CVN_DIRI02 Survey.tbl";
    EXPECT_EQ(err, "Path too long (261 characters; at most 259): " + tooLong + "\n");
    EXPECT_EQ(out, "");
    // The refusal's own log lands in the long payload folder. It is removed so that any remaining
    // difference is a change the run made.
    RemoveTree(payload + "\\Actions_Log.txt");  // the refusal's record
    EXPECT_EQ(TreeDifferences(before, SnapshotTree(mx.root)), "");
}

// The program's folder may not be written (the log is an older run's, read
// only): the run goes on, and its closing lines do not name that older log
// as this run's record.
TEST_F(ActivateSwitch, ALogThatCannotBeWrittenIsNotNamedAsTheRunsRecord) {
    WriteFileBytes(mx.LogPath(), "an earlier run\r\n");
    // A read-only earlier log cannot be opened for writing, so this run keeps no log.
    SetReadOnly(mx.LogPath(), true);

    EXPECT_EQ(Run({"/activate", "VUZO04"}), kExitDone);

    // Everything about the log, including the summary that names it as not written, goes to
    // standard error.
    EXPECT_EQ(err, "Can't open the log file:\n" + mx.LogPath() + "\n" +
                       "CV MX cutomisation activation complete.\nNo errors encountered.\n"
                       "Activation actions could not be logged to file:\n" + mx.LogPath() + "\n");
    EXPECT_EQ(out.find("logged to file"), std::string::npos) << out;
    // The earlier run's log is untouched.
    EXPECT_EQ(Log(), "an earlier run\r\n");

    // Cleared so the restore's output is checked on its own.
    captured.Clear();
    // The restore follows the same rule for a log it cannot write.
    EXPECT_EQ(Run({"/restore"}), kExitDone);
    EXPECT_NE(err.find("Restore actions could not be logged to file:\n" + mx.LogPath() + "\n"), std::string::npos)
        << err;
    EXPECT_EQ(out.find("logged to file"), std::string::npos) << out;
}

TEST_F(ActivateSwitch, UnexpectedFailureExitsThreeWithTheErrorOnStandardError) {
    // The fake clock fails when read, a failure that is neither an action error nor a failed
    // discovery.
    system.clockFailure = "the clock stopped";
    EXPECT_EQ(Run({"/activate", "DIRI02"}), kExitRunFailed);

    // The error text holds a CRLF, which reaches standard error as a newline.
    const std::string error = "An Error occurred in ActivateCustomisationVersion: \r\nthe clock stopped";
    EXPECT_EQ(err, WithNewlines(error) + "\n");
    // The log holds only the error and the closing lines, with no header.
    EXPECT_EQ(Log(), error + "\r\n\r\nFinished\r\n\r\n");
    EXPECT_EQ(out, WithNewlines(Log()));  // the entries, and no summary
}

TEST_F(ActivateSwitch, UnknownOrMissingEditionExits87AndTouchesNothing) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"/activate"}, {"/activate", "DIRI03"}, {"/activate", ""}}) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : "(none)");
        captured.Clear();
        EXPECT_EQ(Run(args), kExitBadCommandLine);
        // Standard error is a message, a blank line, then the usage text; the check takes
        // everything after the first blank line.
        EXPECT_EQ(err.substr(err.find("\n\n") + 2), UsageText());
        // No log file means the run stopped before opening one.
        EXPECT_FALSE(FileExists(mx.LogPath()));
    }
}

}  // namespace
