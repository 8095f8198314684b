#include "app/command_line.h"

#include "activation/activation_run.h"
#include "probe/discovery.h"
#include "probe/installation_state.h"
#include "probe/text.h"

#include <optional>

const char* const kUsageText =
    "Usage: ActivateCustomisation.exe [/status | /activate EDITION | /?]\n"
    "\n"
    "  (no switch)         open the dialog\n"
    "  /status             print the MX version and the active customisation edition\n"
    "  /activate EDITION   activate EDITION (DIRI02 or VUZO04) without the dialog;\n"
    "                      each action is printed and logged to Actions_Log.txt\n"
    "  /?                  show this text\n"
    "\n"
    "Switches may start with / or -, in any letter case.\n"
    "Exit codes: 0 done; 1 done, with errors (see the log); 2 mosswin.ini cannot be\n"
    "used (nothing changed); 3 the activation failed unexpectedly; 87 bad command line.\n";

namespace {

// "/STATUS" for "/status" and "-Status"; empty for anything that is no switch.
std::string SwitchName(const std::string& arg) {
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return {};
    std::string name = UpperAscii(arg);
    name[0] = '/';
    return name;
}

std::optional<std::string> EditionCode(const std::string& arg) {
    const std::string code = UpperAscii(arg);
    if (code == kEditionDiri02 || code == kEditionVuzo04) return code;
    return std::nullopt;
}

int BadCommandLine(std::ostream& err) {
    err << kUsageText << std::flush;
    return kExitBadCommandLine;
}

int PrintStatus(Platform& platform, std::ostream& out) {
    InstallationState state;
    if (!ReadMxConfiguration(state, platform)) return kExitDiscoveryFailed;
    out << MxVersionStatus(state) << '\n' << ActiveVersionStatus(state) << '\n' << std::flush;
    return kExitDone;
}

int Activate(const std::string& edition, const std::string& payloadFolder, Platform& platform,
             std::ostream& out) {
    InstallationState state;
    if (!ReadMxConfiguration(state, platform)) return kExitDiscoveryFailed;
    state.SelectedVersion = edition;
    const RunResult result = ActivateCustomisationVersion(state, payloadFolder, platform, &out);
    if (!result.completed) return kExitRunFailed;
    return result.errorsEncountered ? kExitDoneWithErrors : kExitDone;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const std::string& payloadFolder, Platform& platform,
                   std::ostream& out, std::ostream& err) {
    const std::string name = args.empty() ? std::string() : SwitchName(args[0]);
    if (name == "/?" && args.size() == 1) {
        out << kUsageText << std::flush;
        return kExitDone;
    }
    if (name == "/STATUS" && args.size() == 1) return PrintStatus(platform, out);
    if (name == "/ACTIVATE" && args.size() == 2) {
        if (const auto edition = EditionCode(args[1])) return Activate(*edition, payloadFolder, platform, out);
    }
    return BadCommandLine(err);
}
