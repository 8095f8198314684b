#include "activation/run_frame.h"

#include "activation/actions_log.h"
#include "activation/texts.h"

#include <exception>

namespace {

// Closes the run's log when the run leaves by any path; Close() does it earlier.
class LogCloser {
public:
    explicit LogCloser(RunContext& run) : run_(run) {}
    LogCloser(const LogCloser&) = delete;
    LogCloser& operator=(const LogCloser&) = delete;
    ~LogCloser() { Close(); }

    // After this, entries are no longer written (a closed log has no handle).
    void Close() {
        CloseActionsLog(run_.log);
        run_.log = 0;
    }

private:
    RunContext& run_;
};

void ReportUnexpectedFailure(RunContext& run, LogCloser& closer, const char* procedure,
                             const std::string& description) {
    const std::string entry = std::string("An Error occurred in ") + procedure + ": \r\n" + description;
    for (const std::string& text : {entry, std::string(kClosingEntry)}) {
        try {
            WriteEntry(run, text);
        } catch (...) {
            run.echo = nullptr;  // the echo itself failed; the log has the entry already
        }
    }
    try {
        run.platform.ShowMessage(entry, kCustomisationTitle, MB_OK | MB_ICONERROR);
    } catch (...) {
        // The failure is in the log already; nothing more can be told.
    }
    closer.Close();
}

}  // namespace

bool RunWithLog(RunContext& run, const char* procedure, const std::function<std::string()>& header,
                const std::function<void()>& actions, const std::function<void()>& afterLog) {
    LogCloser closer(run);
    bool completed = false;
    try {
        run.log = OpenActionsLog(run.plan.payloadFolder, run.platform);
        run.logWritten = run.log > 0;
        WriteEntry(run, header());
        actions();
        WriteEntry(run, kClosingEntry);
        completed = true;
        closer.Close();
        afterLog();
    } catch (const std::exception& failure) {
        ReportUnexpectedFailure(run, closer, procedure, failure.what());
    } catch (...) {
        ReportUnexpectedFailure(run, closer, procedure, "An unknown error occurred.");
    }
    return completed;
}

void LogRefusal(const std::string& payloadFolder, Platform& platform, const std::string& header,
                const std::string& reason) {
    const LogHandle log = OpenActionsLog(payloadFolder, platform);
    for (const std::string& entry : {header, "Action error - nothing was changed: " + reason, std::string(kClosingEntry)}) {
        WriteLogLine(log, entry);
    }
    CloseActionsLog(log);
}
