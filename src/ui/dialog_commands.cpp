#include "ui/dialog_commands.h"

#include "activation/actions_log.h"
#include "activation/activation_plan.h"
#include "activation/activation_run.h"
#include "activation/payload_paths.h"
#include "activation/run_lock.h"
#include "activation/texts.h"
#include "probe/discovery.h"
#include "probe/file_probes.h"
#include "probe/notepad.h"
#include "probe/paths.h"
#include "ui/dialog_controls.h"
#include "ui/dialog_layout.h"

namespace {

constexpr DWORD kHelpMainPageContext = 2000;

std::string SelectedEdition(const DialogState& state) {
    // Index 0 is asked first.
    if (::IsDlgButtonChecked(state.dialog, kIdOptionDiri02) == BST_CHECKED) return kEditionDiri02;
    if (::IsDlgButtonChecked(state.dialog, kIdOptionVuzo04) == BST_CHECKED) return kEditionVuzo04;
    return {};
}

// OK runs on what discovery read. On the incomplete record that a failed
// discovery leaves, a run would look for MX in folders it never found and write
// a log full of wrong lines: OK is greyed out until a refresh succeeds.
// A control disabled while it has the keyboard focus takes the focus with it
// (to no window at all), and keys would reach no control: the focus moves to
// the chosen edition first.
void OfferOk(const DialogState& state, bool offered) {
    const HWND ok = ::GetDlgItem(state.dialog, kIdOk);
    if (!offered && ::GetFocus() == ok) FocusChosenOption(state);
    ::EnableWindow(ok, offered ? TRUE : FALSE);
}

void ShowFileInNotepad(DialogState& state, const std::string& path) {
    if (FileExists(path)) {
        ShowInNotepad(state.platform, path);
    } else {
        state.platform.ShowMessage("File not found: " + path, kCustomisationTitle, MB_OK | MB_ICONINFORMATION);
    }
}

}  // namespace

std::string HelpFilePath(const std::string& payloadFolder) {
    return PayloadPath(payloadFolder, "\\CV_MX_Customisation_Help\\CV_MX_custom.chm");
}

// "Continue ?", with its space, is the question as users have always read it.
std::string ConfirmationPrompt(const std::string& edition) {
    return "Corvane MX customisation " + edition + " will be activated.\r\n" +
           "(Refer to the help file for the actions performed.)\r\n" + "Continue ?";
}

void SetControlText(const DialogState& state, int id, const std::string& text) {
    ::SetDlgItemTextA(state.dialog, id, text.c_str());
}

void RefreshDialog(DialogState& state) {
    SetControlText(state, kIdText4, kMxVersionUnknown);
    SetControlText(state, kIdText5, kActiveVersionUnknown);
    LayoutDialog(state);
    const bool discovered = ReadMxConfiguration(state.installation, state.platform);
    state.installationKnown = discovered;
    if (discovered) {
        SetControlText(state, kIdText4, MxVersionStatus(state.installation));
        SetControlText(state, kIdText5, ActiveVersionStatus(state.installation));
    }
    OfferOk(state, discovered);
    const bool logExists = FileExists(ActionsLogPath(state.payloadFolder));
    ::ShowWindow(::GetDlgItem(state.dialog, kIdActionsLogLink), logExists ? SW_SHOWNA : SW_HIDE);
}

void ChooseAndActivate(DialogState& state) {
    // OK is greyed then; a command that still arrives (sent by another
    // program) must not run on what discovery could not read.
    if (!state.installationKnown) return;
    state.installation.SelectedVersion = SelectedEdition(state);
    if (state.installation.SelectedVersion.empty()) {
        state.platform.ShowMessage("No options selected.", kCustomisationTitle, MB_OK);
        return;
    }
    if (const auto problem = RunPathProblem(PlanActivation(state.installation, state.payloadFolder))) {
        state.platform.ShowMessage(*problem, kCustomisationTitle, MB_OK | MB_ICONERROR);
        return;
    }
    const int answer = state.platform.ShowMessage(ConfirmationPrompt(state.installation.SelectedVersion),
                                                  kCustomisationTitle, MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return;
    // Held for the whole run, its closing boxes included: another run, from a
    // deployment or another user's dialog, must not mix its files with these.
    const auto lock = RunLock::TryTake();
    if (!lock) {
        state.platform.ShowMessage(kAnotherRunActive, kCustomisationTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    const RunResult result = ActivateCustomisationVersion(state.installation, state.payloadFolder, state.platform);
    if (result.completed) RefreshDialog(state);
}

void CloseDialog(DialogState& state) {
    ::DestroyWindow(state.dialog);
}

void OpenHelp(DialogState& state) {
    const std::string helpFile = HelpFilePath(state.payloadFolder);
    if (!FileExists(helpFile)) {
        state.platform.ShowMessage("Unable to find help file: \r\n" + helpFile, kCustomisationTitle,
                                   MB_OK | MB_ICONERROR);
        return;
    }
    // The help viewer answers no window when it cannot show the page; silence
    // would leave the user wondering whether the click was taken.
    if (!state.platform.ShowHelpContext(state.dialog, helpFile + ">MyDefault", kHelpMainPageContext)) {
        state.platform.ShowMessage("Unable to open help file: \r\n" + helpFile, kCustomisationTitle,
                                   MB_OK | MB_ICONERROR);
    }
}

void ShowMossini(DialogState& state) {
    ShowFileInNotepad(state, JoinFolder(state.installation.WindowsFolder, "\\mosswin.ini"));
}

void ShowActionsLog(DialogState& state) {
    ShowFileInNotepad(state, ActionsLogPath(state.payloadFolder));
}
