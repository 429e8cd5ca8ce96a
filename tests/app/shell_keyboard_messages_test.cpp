// The shell's windows with the keyboard alone, and the messages that tell a
// player what went wrong: the fatal start-up detail, the error dialog's
// clipboard confirmation and its mail failure.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/shell/frm_error_dialog.hpp"
#include "app/shell/frm_main.hpp"
#include "app/shell/frm_title_screen.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/program_folder.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/app/shell_test_support.hpp"
#include "tests/app/window_focus.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {

// Each test gets a fresh temporary folder as the program folder. Message boxes are recorded by
// ScriptedMessages instead of being shown, program ends are caught by EndRecorder, and reported
// failures by TrapRecorder, so nothing really exits or pops up.
class ShellKeyboardAndMessages : public ::testing::Test {
protected:
    // SetUp runs after the members are built, so m_temp's path already exists when it becomes the
    // program folder.
    void SetUp() override { platform::setProgramFolder(m_temp.path()); }

    test_support::TempDir m_temp;
    tests::ScriptedMessages messages;
    tests::EndRecorder ends;
    test_support::TrapRecorder trap;
};

using tests::focusName;

TEST_F(ShellKeyboardAndMessages, mainWindowTabsThroughItsSevenButtonsAndEnterPressesThem)
{
    app::shell::frmMain window(messages);
    // The focus checks below only mean something once the window is active, so a failed activation
    // stops the test here.
    ASSERT_NO_FATAL_FAILURE(tests::activate(window));
    // Form_Activate is called by hand after activation; it is expected to put focus on cmdFocus, a
    // button the main-window tests show lies outside the window.
    window.Form_Activate();
    EXPECT_EQ(focusName(), "cmdFocus");

    QStringList visited;
    // Eight Tab presses over seven visible buttons: the eighth shows the order wraps from cmdExit
    // back to cmdCreate, passing over cmdFocus and the two hidden test buttons.
    for (int i = 0; i < 8; ++i) {
        // Each press goes to whatever widget holds focus now, so every step starts where the last
        // one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusName();
    }
    EXPECT_EQ(visited, (QStringList{"cmdCreate", "cmdManage", "cmdCreateSet", "cmdInstallSet", "cmdSearch", "cmdTest",
                                    "cmdExit", "cmdCreate"}));

    window.findChild<QPushButton*>("cmdExit")->setFocus();
    // Enter with KeypadModifier is the keypad's Enter key; the focused cmdExit must act on it and
    // record exactly one normal exit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ends.codes(), std::vector<int>{app::shell::kExitNormal});
}

TEST_F(ShellKeyboardAndMessages, fatalStartUpBoxCarriesWhatWasTriedAndWritesItToStandardError)
{
    app::shell::frmTitleScreen::Steps steps;
    // All five folder globals are set to kNotFound, so the first check, the documents folder, is
    // the one that fails.
    steps.seams.findFolders = [] {
        gstrDocumentsPath = gstrSims2Path = gstrUniversityPath = gstrNightlifePath = gstrDataPath = kNotFound;
    };
    // 1.31 is the version the title-screen tests require, so the support-version check is not what
    // fails here.
    steps.seams.supportVersion = [] { return 1.31; };
    // The details echo the fatal text behind a prefix, so the test can tell the box's text and its
    // details apart.
    steps.fatalDetails = [](const std::string& fatal) { return "searched for: " + fatal; };
    app::shell::frmTitleScreen title(messages, steps);
    // Standard error is captured before Form_Activate, so the printed copy of the fatal box is
    // caught as well.
    testing::internal::CaptureStderr();
    title.Form_Activate();
    const std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_EQ(messages.records().size(), 1u);
    EXPECT_EQ(messages.records()[0].title, "Fatal Error");
    EXPECT_EQ(messages.records()[0].text, "Can not find the documents folder!");
    EXPECT_EQ(messages.records()[0].details, "searched for: Can not find the documents folder!");
    // The printed form is the title, a colon and the text, then the details, each ended by a
    // newline.
    EXPECT_EQ(printed, "Fatal Error: Can not find the documents folder!\nsearched for: Can not find the documents "
                       "folder!\n");
    EXPECT_EQ(ends.codes(), std::vector<int>{app::shell::kExitFatal});
}

TEST_F(ShellKeyboardAndMessages, errorDialogSaysClipboardConfirmsCopyAndReportsAMissingMailProgram)
{
    // A long file name in gstrErrData lets the end of the test check that even a long report fits
    // without scrolling.
    gstrErrData = "Filename = /home/player/Documents/EA Games/The Sims 2/Downloads/Uniforms/a long name.package";
    // The failure is reported before the dialog is built, so Form_Load has an error to present.
    platform::reportFailure("modSimsPackage", "gsLoadPackage", platform::kFileNotFound, "File not found");
    app::shell::frmErrorDialog dialog(messages);
    ASSERT_TRUE(dialog.Form_Load());
    // An opener that returns false stands for having no mail program, which leads cmdMailTo into
    // its failure box.
    dialog.setUrlOpener([](const QUrl&) { return false; });
    dialog.show();

    auto* copy = dialog.findChild<QPushButton*>("cmdCopy");
    EXPECT_EQ(copy->text(), "Copy error message to the clipboard.");
    auto* copied = dialog.findChild<QLabel*>("lblCopied");
    EXPECT_EQ(copied->text(), "");
    copy->click();
    EXPECT_EQ(copied->text(), "The error message is on the clipboard.");
    tests::screenshot(dialog, QStringLiteral("error_dialog_copied"));
    // qWaitFor processes events for up to 5000 ms, which gives the label's own timer time to clear
    // the confirmation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return copied->text().isEmpty(); }, 5000)) << "the confirmation is brief";

    dialog.findChild<QPushButton*>("cmdMailTo")->click();
    ASSERT_EQ(messages.records().size(), 1u);
    EXPECT_EQ(messages.records()[0].title, "Error - Mail Program Not Found");
    EXPECT_EQ(messages.records()[0].text, "Could not start a mail program! Please write to support@gladewick.org.");
    EXPECT_EQ(messages.records()[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(ends.codes().empty()) << "the dialog stays open";

    // The whole report shows, its last line included: nothing to scroll.
    auto* report = dialog.findChild<QPlainTextEdit*>("txtMessage");
    // A scroll bar maximum of 0 means the whole report fits in the view.
    EXPECT_EQ(report->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed dialog";
    // gstrErrData is a global, so it is cleared to keep it from reaching later tests.
    gstrErrData.clear();
}

} // namespace
