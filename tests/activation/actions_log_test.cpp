/*
 * Checks the actions log piece by piece against exact text. The pieces are the twelve-hour time
 * and day-month-year date formatters, the five-line header built from an InstallationState and the
 * FakePlatform clock, and the log file's open, write and close cycle. File tests run in a
 * TempFolder and check the result by reading the file's bytes back. A failed open is seen through
 * the message boxes that FakePlatform records, as well as through the handle it returns.
 */
#include "activation/actions_log.h"
#include "activation/texts.h"

#include "activation/activation_run.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// SYSTEMTIME fields run year, month, day of week, day, then hour, minute, second and milliseconds,
// so every case shares one date and only the clock fields vary.
SYSTEMTIME At(WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{2026, 1, 4, 1, hour, minute, second, 0};
    return time;
}

// The chosen hours are where a twelve-hour clock turns over. Hour 0 becomes 12 AM, 12 stays 12 but
// switches to PM, and 13 starts again at 01 PM.
TEST(LogTime, TwelveHourClockWithMarker) {
    const struct {
        SYSTEMTIME time;
        const char* expected;
        const char* why;
    } cases[] = {
        {At(0, 5, 0), "12:05:00 AM", "the hour after midnight is 12 AM"},
        {At(9, 8, 7), "09:08:07 AM", "two digits everywhere"},
        {At(11, 59, 59), "11:59:59 AM", "last second of the morning"},
        {At(12, 0, 0), "12:00:00 PM", "noon is 12 PM"},
        {At(13, 1, 2), "01:01:02 PM", "afternoon hours count from 1 again"},
        {At(23, 59, 59), "11:59:59 PM", "last second of the day"},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT line, so the trace attaches each case's reason to any failure
        // it causes.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(LogTime(c.time), c.expected);
    }
}

// An empty separator falls back to a colon. A separator of several characters, such as " h ", is
// put in whole between each pair of fields.
TEST(LogTime, TakesTheLocalesSeparatorAndAColonWhenNoneIsSet) {
    const struct {
        const char* separator;
        const char* expected;
    } cases[] = {{".", "09.08.07 AM"}, {"", "09:08:07 AM"}, {" h ", "09 h 08 h 07 AM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        EXPECT_EQ(LogTime(At(9, 8, 7), c.separator), c.expected);
    }
}

// Month 3 and day 5 are padded to 03 and 05, with the day first. The day-of-week field plays no
// part in the result.
TEST(LogDate, DayMonthYearWithLeadingZeros) {
    SYSTEMTIME time{2026, 3, 4, 5, 0, 0, 0, 0};
    EXPECT_EQ(LogDate(time), "05-03-2026");
}

// Each of the five header lines is written even when its value is empty; the ActiveVersion line
// then ends in ": " with nothing after it. The time uses the platform's separator, so 23:04:05
// appears as 11.04.05 PM.
TEST(LogHeader, FiveLinesEndingInLineBreakWithEmptyValuesKept) {
    InstallationState state;
    state.MxVersion = "10.01";
    state.SelectedVersion = "VUZO04";  // ActiveVersion left empty
    FakePlatform platform;
    platform.now = SYSTEMTIME{2026, 12, 4, 31, 23, 4, 5, 0};
    platform.timeSeparator = ".";
    EXPECT_EQ(LogHeader(state, platform),
              "CV MX customisation\r\n"
              "Date:  31-12-2026     Time:  11.04.05 PM\r\n"
              "Existing MX version: 10.01\r\n"
              "Existing Corvane MX customisation version: \r\n"
              "Activating Corvane MX customisation version: VUZO04\r\n");
}

TEST(ActionsLog, EachOpenStartsFromEmptyAndEntriesEndInCrLf) {
    TempFolder folder;
    FakePlatform platform;
    // The earlier text is longer than the new one, so any of its bytes left past the new text
    // would show that opening did not empty the file.
    WriteFileBytes(folder / "Actions_Log.txt", "an earlier run's text, longer than the new one\r\n");

    const LogHandle log = OpenActionsLog(folder.Path(), platform);
    ASSERT_GT(log, 0);
    WriteLogLine(log, "first");
    // A CRLF is added even after text that already ends in one, and an empty entry still adds a
    // line. The three calls give five CRLFs in all.
    WriteLogLine(log, "two\r\nlines\r\n");
    WriteLogLine(log, "");
    CloseActionsLog(log);

    EXPECT_EQ(ReadFileBytes(folder / "Actions_Log.txt"), "first\r\ntwo\r\nlines\r\n\r\n\r\n");
    EXPECT_TRUE(platform.messages.empty());
}

TEST(ActionsLog, WritesWithoutAnOpenLogAreSkippedSilently) {
    TempFolder folder;
    FakePlatform platform;
    const LogHandle log = OpenActionsLog(folder.Path(), platform);
    ASSERT_GT(log, 0);
    // Zero, kNoLog, -32768, 32767 and the handle after the open one are each treated as no log.
    // Writing to or closing any of them changes nothing and shows no box.
    for (LogHandle none : {LogHandle{0}, kNoLog, LogHandle{-32768}, LogHandle{32767}, static_cast<LogHandle>(log + 1)}) {
        WriteLogLine(none, "must not appear");
        CloseActionsLog(none);
    }
    WriteLogLine(log, "kept");
    CloseActionsLog(log);
    WriteLogLine(log, "after closing");  // a closed log takes nothing more
    CloseActionsLog(log);

    // Only the entry written between opening and the first close reaches the file.
    EXPECT_EQ(ReadFileBytes(folder / "Actions_Log.txt"), "kept\r\n");
}

TEST(ActionsLog, UnwritableLogWarnsOnceAndKeepsTheOldText) {
    TempFolder folder;
    FakePlatform platform;
    const std::string path = folder / "Actions_Log.txt";
    WriteFileBytes(path, "old text\r\n");
    // Read-only, the file cannot be opened for writing. The run gets kNoLog and one warning box,
    // and the old text is kept instead of being emptied.
    SetReadOnly(path, true);

    const LogHandle log = OpenActionsLog(folder.Path(), platform);
    WriteLogLine(log, "lost");
    CloseActionsLog(log);

    EXPECT_EQ(log, kNoLog);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Can't open the log file:\r\n" + path);
    EXPECT_EQ(platform.messages[0].title, kCustomisationTitle);
    EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(ReadFileBytes(path), "old text\r\n");
}

TEST(ActionsLog, PayloadAtDriveRootHasOneBackslashAndUnknownPayloadHasNoLog) {
    EXPECT_EQ(ActionsLogPath("C:\\"), "C:\\Actions_Log.txt");
    EXPECT_EQ(ActionsLogPath("D:\\Tools"), "D:\\Tools\\Actions_Log.txt");

    FakePlatform platform;
    // An empty payload folder still gives exactly one warning, and its text ends at the line break
    // with no path after it.
    EXPECT_EQ(OpenActionsLog("", platform), kNoLog);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Can't open the log file:\r\n");
}

}  // namespace
