#include "app/command_line.h"

#include "activation/actions_log.h"
#include "activation/activation_run.h"
#include "activation/preview.h"
#include "activation/restore.h"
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
int BadCommandLine(std::ostream& err, const std::string& reason) {
    err << reason << "\n\n" << UsageText() << std::flush;
    return kExitBadCommandLine;
}

int UnknownEdition(const SwitchCall& call) {
    return BadCommandLine(call.err, "Unknown edition \"" + call.arguments[0] + "\": use DIRI02 or VUZO04.");
}

std::optional<InstallationState> Discover(const SwitchCall& call) {
    InstallationState state;
    if (!ReadMxConfiguration(state, call.platform)) return std::nullopt;
    return state;
}

int AnotherRunActive(const SwitchCall& call) {
    call.err << kAnotherRunActive << '\n' << std::flush;
    return kExitAnotherRunActive;
}

int ShowUsage(const SwitchCall& call) {
    call.out << UsageText() << std::flush;
    return kExitDone;
}

int PrintStatus(const SwitchCall& call) {
    const auto state = Discover(call);
    if (!state) return kExitDiscoveryFailed;
    call.out << MxVersionStatus(*state) << '\n' << ActiveVersionStatus(*state) << '\n' << std::flush;
    const std::string copy = VirtualStoreProfilePath(*state, call.platform);
    if (!copy.empty() && FileExists(copy)) call.err << "Warning: " << VirtualStoreWarning(*state, copy) << '\n';
    call.err << std::flush;
    return kExitDone;
}

int Activate(const SwitchCall& call) {
    const auto edition = EditionCode(call.arguments[0]);
    if (!edition) return UnknownEdition(call);
    // Taken before discovery and the log: a second run changes nothing at all.
    const auto lock = RunLock::TryTake();
    if (!lock) return AnotherRunActive(call);
    auto state = Discover(call);
    if (!state) return kExitDiscoveryFailed;
    state->SelectedVersion = *edition;
    const RunResult result = ActivateCustomisationVersion(*state, call.payloadFolder, call.platform, &call.out);
    if (!result.completed) return kExitRunFailed;
    return result.errorsEncountered ? kExitDoneWithErrors : kExitDone;
}

int Preview(const SwitchCall& call) {
    const auto edition = EditionCode(call.arguments[0]);
    if (!edition) return UnknownEdition(call);
    auto state = Discover(call);
    if (!state) return kExitDiscoveryFailed;
    state->SelectedVersion = *edition;
    call.out << "Preview of an activation of " << *edition << ": what its log would hold. Nothing is changed.\n"
             << std::flush;
    const bool errors = PreviewActivation(*state, call.payloadFolder, call.platform, call.out);
    call.out << (errors ? "Preview: errors predicted." : "Preview: no errors predicted.") << '\n' << std::flush;
    return errors ? kExitDoneWithErrors : kExitDone;
}

int Verify(const SwitchCall& call) {
    std::optional<std::string> edition;
    if (!call.arguments.empty() && !(edition = EditionCode(call.arguments[0]))) return UnknownEdition(call);
    auto state = Discover(call);
    if (!state) return kExitDiscoveryFailed;
    if (!edition) edition = EditionCode(state->ActiveVersion);
    int differences = 1;
    if (edition) {
        state->SelectedVersion = *edition;
        differences = VerifyActivation(*state, call.payloadFolder, call.platform, call.out);
    } else {
        call.out << "Differs: no customisation edition is active in " << state->MxIniPath << '\n';
    }
    if (differences == 0) {
        call.out << "Compliant: " << *edition << '\n' << std::flush;
        return kExitDone;
    }
    call.out << "Not compliant: " << differences << (differences == 1 ? " item differs" : " items differ") << '\n'
             << std::flush;
    return kExitDoneWithErrors;
}

int Restore(const SwitchCall& call) {
    const auto lock = RunLock::TryTake();
    if (!lock) return AnotherRunActive(call);
    const auto state = Discover(call);
    if (!state) return kExitDiscoveryFailed;
    const RestoreResult result = RestoreMxFromBackups(*state, call.payloadFolder, call.platform, &call.out);
    if (result.nothingToRestore) {
        call.out << "Nothing to restore: there is no backup of MX's files or of mosswin.ini.\n" << std::flush;
        return kExitDone;
    }
    if (!result.completed) return kExitRunFailed;
    call.out << "CV MX customisation restore complete.\n"
             << (result.errorsEncountered ? "Errors encountered." : "No errors encountered.")
             << "\nRestore actions logged to file:\n"
             << ActionsLogPath(call.payloadFolder) << '\n'
             << std::flush;
    return result.errorsEncountered ? kExitDoneWithErrors : kExitDone;
}

constexpr CommandSwitch kSwitches[] = {
    {"/status", "", 0, 0, PrintStatus, "print the MX version and the active customisation edition"},
    {"/activate", "EDITION", 1, 1, Activate,
     "activate EDITION; each action is printed and logged to Actions_Log.txt"},
    {"/preview", "EDITION", 1, 1, Preview, "print what activating EDITION would log; change nothing"},
    {"/verify", "[EDITION]", 0, 1, Verify,
     "check that the workstation is as activating EDITION (default: the active one) leaves it"},
    {"/restore", "", 0, 0, Restore, "put MX's own files and mosswin.ini settings back from their backups"},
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
           "not compliant, or errors predicted; 2 mosswin.ini cannot be used, nothing changed;\n"
           "3 the run failed unexpectedly; 87 bad command line; 1618 another activation or\n"
           "restore is running, nothing changed: try again later.\n";
}

int RunCommandLine(const std::vector<std::string>& args, const std::string& payloadFolder, Platform& platform,
                   std::ostream& out, std::ostream& err) {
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
