#include "app/command_line.h"

#include "activation/actions_log.h"
#include "activation/activation_plan.h"
#include "activation/activation_run.h"
#include "activation/preview.h"
#include "activation/restore.h"
#include "activation/run_frame.h"
#include "activation/run_lock.h"
#include "activation/verify.h"
#include "probe/discovery.h"
#include "probe/file_probes.h"
#include "probe/installation_state.h"
#include "probe/text.h"
#include "probe/virtual_store.h"

#include <optional>

namespace {

std::optional<std::string> EditionCode(const std::string& arg) {
    const std::string code = UpperAscii(arg);
    if (code == kEditionDiri02 || code == kEditionVuzo04) return code;
    return std::nullopt;
}

// What was wrong, then the usage: a hurried administrator sees at once which
// word to correct.
int BadCommandLine(const TextOutput& err, const std::string& reason) {
    err.Write(reason + "\n\n" + UsageText());
    return kExitBadCommandLine;
}

int UnknownEdition(const SwitchCall& call) {
    return BadCommandLine(call.err, "Unknown edition \"" + call.arguments[0] + "\": use DIRI02 or VUZO04.");
}

// Discovery for `purpose`; nothing when a precondition failed (its reason is
// on standard error already, through the console platform).
std::optional<InstallationState> Discover(const SwitchCall& call, DiscoveryPurpose purpose) {
    InstallationState state;
    if (DiscoverInstallation(state, call.platform, purpose) != DiscoveryOutcome::kComplete) return std::nullopt;
    return state;
}

int AnotherRunActive(const SwitchCall& call) {
    call.err.Line(kAnotherRunActive);
    return kExitAnotherRunActive;
}

int ShowUsage(const SwitchCall& call) {
    call.out.Write(UsageText());
    return kExitDone;
}

// MX started without a manifest by a standard user may read a per-user copy
// of mosswin.ini that UAC keeps in the user's VirtualStore.
void WarnOfVirtualStoreCopy(const SwitchCall& call, const InstallationState& state) {
    const std::string copy = VirtualStoreProfilePath(state, call.platform);
    if (!copy.empty() && FileExists(copy)) call.err.Line("Warning: " + VirtualStoreWarning(state, copy));
}

int PrintStatus(const SwitchCall& call) {
    const auto state = Discover(call, DiscoveryPurpose::kToRead);
    if (!state) return kExitDiscoveryFailed;
    call.out.Write(MxVersionStatus(*state) + '\n' + ActiveVersionStatus(*state) + '\n');
    WarnOfVirtualStoreCopy(call, *state);
    // An activation from here would be refused: said before anyone tries.
    if (const auto problem = ProgramFolderProblem(call.payloadFolder)) call.err.Line("Warning: " + *problem);
    return kExitDone;
}

// An activation refused before it changed anything: the reason on standard
// error (unless discovery printed it) and in the log.
int RefuseActivation(const SwitchCall& call, const InstallationState& state, const std::string& reason,
                     bool printed) {
    if (!printed) call.err.Line(reason);
    LogRefusal(call.payloadFolder, call.platform, LogHeader(state, call.platform), reason);
    return kExitDiscoveryFailed;
}

// The run left a setting that names the other edition's drawing template:
// said here, since the run passes a missing template over in silence.
void WarnOfOtherEditionsTemplate(const SwitchCall& call, const InstallationState& state) {
    const ActivationPlan plan = PlanActivation(state, call.payloadFolder);
    if (const auto left = OtherEditionsTemplateLeft(plan, state.MxIniPath)) {
        call.err.Line("Warning: " + OtherEditionsTemplateText(plan, *left));
    }
}

int Activate(const SwitchCall& call) {
    const auto edition = EditionCode(call.arguments[0]);
    if (!edition) return UnknownEdition(call);
    // Taken before discovery and the log: a second run changes nothing at all.
    const auto lock = RunLock::TryTake();
    if (!lock) return AnotherRunActive(call);
    InstallationState state;
    state.SelectedVersion = *edition;
    const DiscoveryOutcome discovery = DiscoverInstallation(state, call.platform, DiscoveryPurpose::kToChange);
    if (discovery != DiscoveryOutcome::kComplete) {
        return RefuseActivation(call, state, DiscoveryMessage(discovery), true);
    }
    if (const auto problem = RunPathProblem(PlanActivation(state, call.payloadFolder))) {
        return RefuseActivation(call, state, *problem, false);
    }
    const RunResult result = ActivateCustomisationVersion(state, call.payloadFolder, call.platform, &call.out);
    WarnOfOtherEditionsTemplate(call, state);
    WarnOfVirtualStoreCopy(call, state);
    if (!result.completed) return kExitRunFailed;
    return result.errorsEncountered ? kExitDoneWithErrors : kExitDone;
}

int Preview(const SwitchCall& call) {
    const auto edition = EditionCode(call.arguments[0]);
    if (!edition) return UnknownEdition(call);
    auto state = Discover(call, DiscoveryPurpose::kToRead);
    if (!state) return kExitDiscoveryFailed;
    state->SelectedVersion = *edition;
    // The run would refuse: so does its preview, with the same reason.
    if (const auto problem = RunPathProblem(PlanActivation(*state, call.payloadFolder))) {
        call.err.Line(*problem);
        return kExitDiscoveryFailed;
    }
    call.out.Line("Preview of an activation of " + *edition + ": what its log would hold. Nothing is changed.");
    const bool errors = PreviewActivation(*state, call.payloadFolder, call.platform, call.out);
    call.out.Line(errors ? "Preview: errors predicted." : "Preview: no errors predicted.");
    return errors ? kExitDoneWithErrors : kExitDone;
}

int Verify(const SwitchCall& call) {
    std::optional<std::string> edition;
    if (!call.arguments.empty() && !(edition = EditionCode(call.arguments[0]))) return UnknownEdition(call);
    auto state = Discover(call, DiscoveryPurpose::kToRead);
    if (!state) return kExitDiscoveryFailed;
    if (!edition) edition = EditionCode(state->ActiveVersion);
    int differences = 1;
    if (edition) {
        state->SelectedVersion = *edition;
        differences = VerifyActivation(*state, call.payloadFolder, call.platform, call.out);
    } else {
        call.out.Line("Differs: no customisation edition is active in " + state->MxIniPath);
    }
    if (differences == 0) {
        call.out.Line("Compliant: " + *edition);
        return kExitDone;
    }
    call.out.Line("Not compliant: " + std::to_string(differences) +
                  (differences == 1 ? " item differs" : " items differ"));
    return kExitDoneWithErrors;
}

// The restore for /restore and /uninstall, with its closing lines printed.
RestoreResult RestoreAndReport(const SwitchCall& call, const InstallationState& state) {
    const RestoreResult result = RestoreMxFromBackups(state, call.payloadFolder, call.platform, &call.out);
    if (result.nothingToRestore) {
        call.out.Line("Nothing to restore: there is no backup of MX's files or of mosswin.ini, "
                      "and nothing of the customisation's in their places.");
        return result;
    }
    if (!result.completed) return result;
    call.out.Write(std::string("CV MX customisation restore complete.\n") +
                   (result.errorsEncountered ? "Errors encountered." : "No errors encountered.") + '\n');
    // A log that was not written is not named as this restore's record.
    const std::string log = ActionsLogPath(call.payloadFolder);
    if (result.logWritten) {
        call.out.Write("Restore actions logged to file:\n" + log + '\n');
    } else {
        call.err.Write("Restore actions could not be logged to file:\n" + log + '\n');
    }
    return result;
}

struct RestoreRun {
    DiscoveryOutcome discovery;
    RestoreResult result;  // when discovery was complete
};

// Discovery and the restore for /restore and /uninstall; a discovery that
// refuses is logged as the restore's record.
RestoreRun DiscoverAndRestore(const SwitchCall& call) {
    InstallationState state;
    RestoreRun run{DiscoverInstallation(state, call.platform, DiscoveryPurpose::kToChange), {}};
    if (run.discovery == DiscoveryOutcome::kComplete) {
        run.result = RestoreAndReport(call, state);
    } else {
        LogRefusal(call.payloadFolder, call.platform, RestoreLogHeader(state, call.platform),
                   DiscoveryMessage(run.discovery));
    }
    return run;
}

int Restore(const SwitchCall& call) {
    const auto lock = RunLock::TryTake();
    if (!lock) return AnotherRunActive(call);
    const RestoreRun run = DiscoverAndRestore(call);
    if (run.discovery != DiscoveryOutcome::kComplete) return kExitDiscoveryFailed;
    if (run.result.nothingToRestore) return kExitDone;
    if (!run.result.completed) return kExitRunFailed;
    return run.result.errorsEncountered ? kExitDoneWithErrors : kExitDone;
}

// What an uninstallation runs before the program's files go: the restore, and
// an answer to one question, may the program be removed now? Not while a file
// to put back is held or may not be replaced, nor while another run is on:
// the program must stay to try again. A restore that a retry cannot mend (a
// backup that is missing) is in the log, and the program may go; so may it
// when MX is gone.
int Uninstall(const SwitchCall& call) {
    const auto lock = RunLock::TryTake();
    if (!lock) return AnotherRunActive(call);
    const RestoreRun run = DiscoverAndRestore(call);
    if (run.discovery == DiscoveryOutcome::kNoMxIni) {
        call.out.Line("MX is not installed here (no mosswin.ini in the Windows folder): nothing to restore.");
        return kExitDone;
    }
    if (run.discovery != DiscoveryOutcome::kComplete) return kExitDoneWithErrors;
    if (!run.result.completed && !run.result.nothingToRestore) return kExitRunFailed;
    return run.result.refusedWhileBlocked ? kExitDoneWithErrors : kExitDone;
}

constexpr CommandSwitch kSwitches[] = {
    {"/status", "", 0, 0, PrintStatus, "print the MX version and the active customisation edition"},
    {"/activate", "EDITION", 1, 1, Activate,
     "activate EDITION; each action is printed and logged to Actions_Log.txt"},
    {"/preview", "EDITION", 1, 1, Preview, "print what activating EDITION would log; change nothing"},
    {"/verify", "[EDITION]", 0, 1, Verify,
     "check that the workstation is as activating EDITION (default: the active one) leaves it"},
    {"/restore", "", 0, 0, Restore, "put MX's own files and mosswin.ini settings back from their backups"},
    {"/uninstall", "", 0, 0, Uninstall,
     "restore as an uninstallation does: exit 1 only while MX holds a file (try again)"},
    {"/?", "", 0, 0, ShowUsage, "show this text"},
};

// "/STATUS" for "/status" and "-Status"; empty for anything that is no switch.
std::string SwitchName(const std::string& arg) {
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return {};
    std::string name = UpperAscii(arg);
    name[0] = '/';
    return name;
}

}  // namespace

std::span<const CommandSwitch> CommandSwitches() { return kSwitches; }

std::string UsageText() {
    std::string synopsis, lines;
    for (const CommandSwitch& entry : kSwitches) {
        const std::string form =
            std::string(entry.name) + (*entry.argumentsText != '\0' ? std::string(" ") + entry.argumentsText : "");
        synopsis += (synopsis.empty() ? "" : " | ") + form;
        lines += "  " + form + std::string(form.size() < 20 ? 20 - form.size() : 1, ' ') + entry.help + "\n";
    }
    return "Usage: ActivateCustomisation [" + synopsis + "]\n\n" +
           "  (no switch)         open the dialog\n" + lines +
           "\n"
           "EDITION is DIRI02 or VUZO04. Switches may start with / or -, in any letter case.\n"
           "\n"
           "At a prompt or in a script, run ActivateCustomisation.com (in the program's folder the\n"
           "bare name ActivateCustomisation finds it first): it waits, prints here and sets the\n"
           "exit code. ActivateCustomisation.exe is the windowed program; a prompt does not wait\n"
           "for it, so run it with start /wait.\n"
           "\n"
           "Exit codes: 0 done (compliant; no error predicted); 1 done with errors (see the log),\n"
           "not compliant, or errors predicted (/uninstall: MX holds a file, nothing changed);\n"
           "2 mosswin.ini or a path cannot be used, nothing changed; 3 the run failed\n"
           "unexpectedly; 87 bad command line; 1618 another activation or restore is running,\n"
           "nothing changed: try again later.\n";
}

int RunCommandLine(const std::vector<std::string>& args, const std::string& payloadFolder, Platform& platform,
                   const TextOutput& out, const TextOutput& err) {
    const std::string first = args.empty() ? std::string() : args[0];
    const std::string name = SwitchName(first);
    const std::vector<std::string> arguments(args.empty() ? args.end() : args.begin() + 1, args.end());
    for (const CommandSwitch& entry : kSwitches) {
        if (name != UpperAscii(entry.name)) continue;
        if (arguments.size() < entry.minArguments || arguments.size() > entry.maxArguments) {
            // Every argument the switches take is an edition.
            const char* reason = entry.maxArguments == 0 ? " takes nothing after it."
                                 : arguments.empty()     ? " needs an edition: DIRI02 or VUZO04."
                                                         : " takes one edition only.";
            return BadCommandLine(err, entry.name + std::string(reason));
        }
        return entry.run(SwitchCall{arguments, payloadFolder, platform, out, err});
    }
    return BadCommandLine(err, (name.empty() ? "Not a switch: \"" : "Unknown switch: \"") + first + "\".");
}
