#include "activation/activation_run.h"
#include "activation/run_lock.h"
#include "activation/texts.h"
#include "dialog_fixture.h"
#include "probe/discovery.h"
#include "probe/file_probes.h"
#include "probe/system_folders.h"
#include "support/run_lock_holder.h"
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"
#include "ui/dialog_commands.h"

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

std::string SystemNotepad(FakePlatform& platform) { return GetSystemFolder(platform) + "\\notepad.exe"; }

// Whether another run could start now. It tries the workstation's run lock on a
// thread of its own, as another process would (the lock belongs to the thread
// that took it, which may take it again), and lets it go at once.
bool AnotherRunCouldStart() {
    bool taken = false;
    std::thread other([&] { taken = RunLock::TryTake().has_value(); });
    other.join();
    return taken;
}

constexpr UINT kSummaryStyle = MB_YESNO | MB_ICONINFORMATION;

}  // namespace

TEST_F(DialogTest, OpensWithTheDiscoveredStatusAndVuzo04Chosen) {
    Open();
    EXPECT_EQ(Text(kIdText4), "MX version: 10.01 test");
    EXPECT_EQ(Text(kIdText5), "Corvane MX customisation version: Not found");
    EXPECT_EQ(Text(kIdText1), "Corvane MX Customisation");
    EXPECT_EQ(WindowText(Window()), "Activate Customisation");
    EXPECT_TRUE(Checked(kIdOptionVuzo04));
    EXPECT_FALSE(Checked(kIdOptionDiri02));
    EXPECT_FALSE(Visible(kIdActionsLogLink)) << "no actions log yet";
    EXPECT_TRUE(::IsWindowEnabled(Item(kIdOk)));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DialogTest, FailedDiscoveryLeavesTheStatusUnknownAndTheDialogOpens) {
    RemoveTree(installation.iniPath);
    Open();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Can't find the MX ini file - Contact Orlimar");
    EXPECT_EQ(platform.messages[0].title, kDiscoveryTitle);
    EXPECT_EQ(Text(kIdText4), "MX version: Unknown");
    EXPECT_EQ(Text(kIdText5), "Corvane MX customisation version: Unknown");
}

// A failed discovery leaves an incomplete record, and a run on it would write a
// log full of wrong lines: OK is greyed out, Enter (the dialog manager's OK)
// does nothing, and OK is offered again once a refresh succeeds.
TEST_F(DialogTest, FailedDiscoveryGreysOutOkUntilARefreshSucceeds) {
    struct Case {
        const char* name;
        bool readOnly;  // else missing
        const char* message;
    };
    const Case cases[] = {
        {"mosswin.ini missing", false, "Can't find the MX ini file - Contact Orlimar"},
        {"mosswin.ini read-only (unprivileged only: Wine ignores it for root)", true,
         "You don't have write access to mosswin.ini - Check with your system administrator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.clear();
        if (c.readOnly) {
            SetReadOnly(installation.iniPath, true);
        } else {
            RemoveTree(installation.iniPath);
        }
        Open();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, c.message);
        EXPECT_FALSE(::IsWindowEnabled(Item(kIdOk)));
        PressKey(kIdOptionVuzo04, VK_RETURN);
        EXPECT_EQ(platform.messages.size(), 1u) << "Enter asked nothing";
        EXPECT_FALSE(FileExists(installation.LogPath())) << "and ran nothing";

        if (c.readOnly) {
            SetReadOnly(installation.iniPath, false);
        } else {
            WriteFileBytes(installation.iniPath, installation.StandardIni());
        }
        RefreshDialog(State());
        EXPECT_TRUE(::IsWindowEnabled(Item(kIdOk)));
        EXPECT_EQ(Text(kIdText4), "MX version: 10.01 test");
        platform.answers = {IDNO};
        PressKey(kIdOptionVuzo04, VK_RETURN);
        ASSERT_EQ(platform.messages.size(), 2u);
        EXPECT_EQ(platform.messages[1].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION)) << "Enter asks again";
    }
}

// The refresh after a run finds mosswin.ini gone (here it goes while the summary
// is up). OK had the keyboard focus, as after a click on it: it is greyed out,
// and the focus goes to the chosen edition, not with OK to no window at all,
// which would leave every key unanswered.
TEST_F(DialogTest, RefreshFailingAfterARunGreysOutOkAndKeepsTheKeyboard) {
    Open();
    ShowMainDialog(State(), SW_SHOW);
    ::SetFocus(Item(kIdOk));
    ASSERT_EQ(::GetFocus(), Item(kIdOk));
    platform.answers = {IDYES, IDNO};
    platform.onMessage = [&](const RecordedMessage& message) {
        if (message.style == kSummaryStyle) RemoveTree(installation.iniPath);
    };
    Click(kIdOk);

    ASSERT_EQ(platform.messages.size(), 3u);
    EXPECT_EQ(platform.messages[2].text, "Can't find the MX ini file - Contact Orlimar");
    EXPECT_FALSE(::IsWindowEnabled(Item(kIdOk)));
    EXPECT_EQ(::GetFocus(), Item(kIdOptionVuzo04));
}

TEST_F(DialogTest, AnExistingLogShowsItsLinkAtOnce) {
    WriteFileBytes(installation.LogPath(), "an earlier run\r\n");
    Open();
    EXPECT_TRUE(Visible(kIdActionsLogLink));
}

TEST_F(DialogTest, OkWithoutAChoiceSaysSoAndClearsAnEarlierChoice) {
    Open();
    State().installation.SelectedVersion = kEditionDiri02;
    ::CheckDlgButton(Window(), kIdOptionVuzo04, BST_UNCHECKED);
    Click(kIdOk);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "No options selected.");
    EXPECT_EQ(platform.messages[0].title, kCustomisationTitle);
    EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_OK));
    EXPECT_EQ(State().installation.SelectedVersion, "");
    EXPECT_FALSE(FileExists(installation.LogPath())) << "no run";
}

// A path the run could not use is refused at OK, before the question and
// before anything changes, with the reason in a stop box.
TEST_F(DialogTest, APathTooLongIsRefusedAtOkBeforeAnythingChanges) {
    const std::string payload = installation.root + "\\" + std::string(219 - installation.root.size() - 1, 'p');
    MakeFolders(payload);
    dialog = CreateMainDialog(ProgramArtwork(), platform, payload);
    ASSERT_TRUE(dialog);
    const TreeSnapshot before = SnapshotTree(installation.root);

    Click(kIdOk);

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Path too long (261 characters; at most 259): " + payload +
                                             "\\MXChange\\CVN_Tables\\CVN_VUZO04 Survey.tbl");
    EXPECT_EQ(platform.messages[0].title, kCustomisationTitle);
    EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(TreeDifferences(before, SnapshotTree(installation.root)), "");
}

TEST_F(DialogTest, DecliningTheConfirmationRunsNothing) {
    struct Case {
        int option;
        const char* edition;
    };
    for (const Case c : {Case{kIdOptionDiri02, kEditionDiri02}, Case{kIdOptionVuzo04, kEditionVuzo04}}) {
        SCOPED_TRACE(c.edition);
        platform.messages.clear();
        Open();
        Click(c.option);
        platform.answers = {IDNO};
        Click(kIdOk);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, std::string("Corvane MX customisation ") + c.edition +
                                                 " will be activated.\r\n"
                                                 "(Refer to the help file for the actions performed.)\r\n"
                                                 "Continue ?");
        EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(State().installation.SelectedVersion, c.edition);
        EXPECT_FALSE(FileExists(installation.LogPath()));
    }
}

TEST_F(DialogTest, ConfirmedRunActivatesAndRefreshesTheDialog) {
    Open();
    Click(kIdOptionDiri02);
    platform.answers = {IDYES, IDNO};  // confirm; do not show the log
    Click(kIdOk);

    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_NE(platform.messages[1].text.find("No errors encountered."), std::string::npos) << platform.messages[1].text;
    EXPECT_TRUE(platform.runs.empty());
    EXPECT_EQ(ReadFileBytes(installation.publicStylesFolder + "\\MXRoad.pss"),
              MxInstallation::PayloadContent(kEditionDiri02, "MXRoad.pss"));
    // The refresh shows what mosswin.ini holds now, and the new log.
    EXPECT_EQ(Text(kIdText5), "Corvane MX customisation version: DIRI02");
    EXPECT_TRUE(Visible(kIdActionsLogLink));
    EXPECT_TRUE(Checked(kIdOptionDiri02)) << "the choice survives the refresh";
    EXPECT_EQ(State().installation.SelectedVersion, kEditionDiri02);
}

TEST_F(DialogTest, RunEndingOnItsErrorPathLeavesTheDialogAsItWas) {
    RemoveTree(installation.publicStylesFolder);
    Open();
    platform.answers = {IDYES};
    // A failure raised while the run warns of the missing folder sends it down
    // its unexpected-error path, which returns false.
    platform.onMessage = [](const RecordedMessage& message) {
        if (message.text.find("Public Styles folder does not exist") != std::string::npos) {
            throw std::runtime_error("the warning could not be shown");
        }
    };
    Click(kIdOk);

    ASSERT_TRUE(FileExists(installation.LogPath())) << "the run wrote its log";
    EXPECT_FALSE(Visible(kIdActionsLogLink)) << "no refresh after a failed run";
    EXPECT_EQ(platform.messages.back().style, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(DialogTest, HelpOpensTheMainPageOrSaysWhy) {
    const std::string helpFile = installation.payloadFolder + "\\CV_MX_Customisation_Help\\CV_MX_custom.chm";
    struct Case {
        const char* name;
        bool fileExists;
        bool viewerAnswers;
        const char* message;  // nullptr: no box
    };
    const Case cases[] = {
        {"help shown", true, true, nullptr},
        {"file missing", false, true, "Unable to find help file: \r\n"},
        {"viewer refuses", true, false, "Unable to open help file: \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTree(helpFile);
        if (c.fileExists) WriteFileBytes(helpFile, "help");
        platform.messages.clear();
        platform.helpRequests.clear();
        platform.helpAnswer = c.viewerAnswers;
        Open();
        Click(kIdHelp);

        if (c.fileExists) {
            ASSERT_EQ(platform.helpRequests.size(), 1u);
            EXPECT_EQ(platform.helpRequests[0].owner, Window());
            EXPECT_EQ(platform.helpRequests[0].request, helpFile + ">MyDefault");
            EXPECT_EQ(platform.helpRequests[0].context, 2000u);
        } else {
            EXPECT_TRUE(platform.helpRequests.empty());
        }
        if (c.message == nullptr) {
            EXPECT_TRUE(platform.messages.empty());
        } else {
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_EQ(platform.messages[0].text, c.message + helpFile);
            EXPECT_EQ(platform.messages[0].title, kCustomisationTitle);
            EXPECT_EQ(platform.messages[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
        }
    }
}

TEST_F(DialogTest, LinksShowTheirFileInTheSystemNotepadOrSayItIsMissing) {
    WriteFileBytes(installation.LogPath(), "an earlier run\r\n");
    Open();
    Click(kIdMossiniLink);
    Click(kIdActionsLogLink);
    ASSERT_EQ(platform.runs.size(), 2u);
    EXPECT_EQ(platform.runs[0].application, SystemNotepad(platform));
    EXPECT_EQ(platform.runs[0].commandLine, "Notepad.exe \"" + installation.iniPath + "\"");
    EXPECT_EQ(platform.runs[1].application, SystemNotepad(platform));
    EXPECT_EQ(platform.runs[1].commandLine, "Notepad.exe \"" + installation.LogPath() + "\"");
    EXPECT_TRUE(platform.messages.empty());

    // Both files gone while the dialog is open.
    RemoveTree(installation.iniPath);
    RemoveTree(installation.LogPath());
    platform.runs.clear();
    Click(kIdMossiniLink);
    Click(kIdActionsLogLink);
    EXPECT_TRUE(platform.runs.empty());
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, "File not found: " + installation.iniPath);
    EXPECT_EQ(platform.messages[1].text, "File not found: " + installation.LogPath());
    for (const RecordedMessage& message : platform.messages) {
        EXPECT_EQ(message.title, kCustomisationTitle);
        EXPECT_EQ(message.style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    }
}

// A deployment that starts while the dialog's run is going must find the run
// lock taken, from the confirmed question to the run's last box and Notepad on
// its log: two runs would mix their files. The question itself holds nothing,
// so that a dialog left at it blocks no deployment, and the run lets go at its end.
TEST_F(DialogTest, TheRunHoldsTheLockThroughItsBoxesAndNotepad) {
    struct Case {
        const char* name;
        bool publicStylesMissing;  // the run warns of it in a box of its own
        bool showLog;              // Yes to the summary's question: Notepad on the log
    };
    const Case cases[] = {
        {"a clean run: its summary", false, false},
        {"its summary, then Notepad on the log", false, true},
        {"a warning during the run, then its summary", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.publicStylesMissing) RemoveTree(installation.publicStylesFolder);
        platform.messages.clear();
        platform.runs.clear();
        Open();
        platform.answers = {IDYES, c.showLog ? IDYES : IDNO};
        std::vector<bool> couldStartAtBox;
        std::optional<bool> couldStartInNotepad;
        platform.onMessage = [&](const RecordedMessage&) { couldStartAtBox.push_back(AnotherRunCouldStart()); };
        platform.onRun = [&](const RecordedRun&) { couldStartInNotepad = AnotherRunCouldStart(); };
        Click(kIdOk);

        ASSERT_GE(platform.messages.size(), c.publicStylesMissing ? 3u : 2u);
        ASSERT_EQ(couldStartAtBox.size(), platform.messages.size());
        EXPECT_EQ(platform.messages.back().style, kSummaryStyle) << platform.messages.back().text;
        EXPECT_TRUE(couldStartAtBox[0]) << "at the question";
        for (std::size_t i = 1; i < platform.messages.size(); ++i) {
            EXPECT_FALSE(couldStartAtBox[i]) << platform.messages[i].text;
        }
        EXPECT_EQ(couldStartInNotepad, c.showLog ? std::optional<bool>(false) : std::nullopt);
        EXPECT_TRUE(AnotherRunCouldStart()) << "after the run";
        platform.onMessage = nullptr;
        platform.onRun = nullptr;
    }
}

// A deployment running as SYSTEM, or another user's dialog, holds the run
// lock: the OK command says so and changes nothing.
TEST_F(DialogTest, WhileAnotherRunHoldsTheLockOkSaysSoAndRunsNothing) {
    Open();
    LockHeldElsewhere other;
    ASSERT_TRUE(other.Taken());
    platform.answers = {IDYES};
    Click(kIdOk);

    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text, kAnotherRunActive);
    EXPECT_EQ(platform.messages[1].title, kCustomisationTitle);
    EXPECT_EQ(platform.messages[1].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_FALSE(FileExists(installation.LogPath()));
    EXPECT_EQ(ReadFileBytes(installation.publicStylesFolder + "\\MXRoad.pss"), MxInstallation::MxContent("MXRoad.pss"));
}
