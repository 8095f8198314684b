#pragma once
// What the dialog does: the refresh at load and after a run, and the reactions
// to its buttons and links. Every message box goes through the platform.

#include "ui/dialog_state.h"

#include <string>

// The compiled help file below the program's folder.
std::string HelpFilePath(const std::string& payloadFolder);
// The three-line question asked before a run.
std::string ConfirmationPrompt(const std::string& edition);

// The status texts to "Unknown", the layout, discovery, OK offered exactly
// while discovery succeeds, and the actions-log link shown exactly while the log
// exists. The choice of edition is left alone.
void RefreshDialog(DialogState& state);

// OK: the chosen edition, confirmation, the activation run, and a refresh when
// the run reached its end. While another run holds the workstation's run lock,
// a box says so and nothing runs.
void ChooseAndActivate(DialogState& state);

// Cancel and the close box: the dialog closes, and with it the program.
void CloseDialog(DialogState& state);

// Help: the help file at its main page, or a stop box when it is missing or the
// help viewer cannot show it.
void OpenHelp(DialogState& state);

// The links: the file in Notepad (the dialog waits until Notepad ends), or an
// information box when the file does not exist.
void ShowMossini(DialogState& state);
void ShowActionsLog(DialogState& state);
