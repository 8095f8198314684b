#include "activation/activation_run.h"

#include "activation/actions_log.h"
#include "activation/autocad_files.h"
#include "activation/file_actions.h"
#include "activation/profile_settings.h"
#include "activation/run_context.h"
#include "probe/file_probes.h"
#include "probe/notepad.h"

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

// Nothing is copied or set when MX's style folder is missing: the
// installation is not what the actions expect.
bool PublicStylesFolderExists(RunContext& run) {
    if (FileExists(run.state.PublicStylesFolder)) return true;
    const std::string entry = "Action error -  Public Styles folder does not exist: " + run.state.PublicStylesFolder;
    run.platform.ShowMessage(entry, kCustomisationTitle, MB_OK | MB_ICONWARNING);
    WriteEntry(run, entry);
    run.errorsEncountered = true;
    return false;
}

void PerformActionGroups(RunContext& run) {
    BackUpAndReplaceMxFiles(run);
    SetProfileSettings(run);
    InstallAutoCadFiles(run);
}

std::string SummaryText(const RunContext& run) {
    return std::string("CV MX cutomisation activation complete.\r\n") +
           (run.errorsEncountered ? "Errors encountered." : "No errors encountered.") +
           "\r\nActivation actions logged to file:\r\n" + ActionsLogPath(run.payloadFolder) +
           "\r\nDisplay actions log file?";
}

void OfferLog(RunContext& run) {
    const int answer = run.platform.ShowMessage(SummaryText(run), kCustomisationTitle, MB_YESNO | MB_ICONINFORMATION);
    if (answer == IDYES) ShowInNotepad(run.platform, ActionsLogPath(run.payloadFolder));
}

void ReportUnexpectedFailure(RunContext& run, LogCloser& closer, const std::string& description) {
    const std::string entry = "An Error occurred in ActivateCustomisationVersion: \r\n" + description;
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

RunResult ActivateCustomisationVersion(const InstallationState& state, const std::string& payloadFolder,
                                       Platform& platform, std::ostream* echo) {
    RunContext run{state, payloadFolder, platform, echo};
    LogCloser closer(run);
    RunResult result;
    try {
        run.log = OpenActionsLog(payloadFolder, platform);
        WriteEntry(run, LogHeader(state, platform));
        if (PublicStylesFolderExists(run)) PerformActionGroups(run);
        WriteEntry(run, kClosingEntry);
        result.completed = true;
        closer.Close();
        OfferLog(run);
    } catch (const std::exception& failure) {
        ReportUnexpectedFailure(run, closer, failure.what());
    } catch (...) {
        ReportUnexpectedFailure(run, closer, "An unknown error occurred.");
    }
    result.errorsEncountered = run.errorsEncountered;
    return result;
}
