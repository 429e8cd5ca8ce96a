// The error trap's dialog: the report in the window and in errorlog.txt,
// its buttons, and a log that cannot be written.
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/shell/frm_error_dialog.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/program_folder.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/app/shell_test_support.hpp"
#include "tests/support/temp_dir.hpp"

using app::shell::frmErrorDialog;

namespace {

// Each test gets a fresh temporary program folder, so errorlog.txt is written there. The fixed
// paths and location 1000 make the report text predictable.
class ErrorDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setProgramFolder(m_temp.path());
        gstrDocumentsPath = "/home/player/Documents";
        // The Sims path is set to not found, which the report prints as "ERROR".
        gstrSims2Path = kNotFound;
        gstrErrData.clear();
        glngErrLocation = 1000;
    }
    void TearDown() override
    {
        // The trap handler is removed so that a later test's reportFailure does not open the GUI
        // dialog.
        platform::setErrorTrapHandler({});
        gstrErrData.clear();
    }

    // tail goes after the final blank line. It is used only for the additional error data section.
    std::string expectedReport(const std::string& tail = "") const
    {
        return "Gladewick - Version 1.00.08\r\n\r\nError: 53\r\nFile not found\r\n\r\n"
               "Module: modSimsPackage\r\nProcedure: gsLoadPackage\r\nLocation: 1000\r\n\r\n"
               "Install Path: " + m_temp.path() + "\r\nData Path: /home/player/Documents\r\n"
               "Sims Path: ERROR\r\n\r\n" + tail;
    }

    test_support::TempDir m_temp;
    tests::ScriptedMessages messages;
    tests::EndRecorder ends;
};

TEST_F(ErrorDialog, TrapShowsTheReportModallyWritesTheLogAndEnds)
{
    app::shell::installGuiErrorTrap(messages);
    QString caption, shown;
    bool sawDialog = false;
    // A zero-delay timer fires inside the modal dialog's own event loop while reportFailure is
    // still blocked. If no modal widget is active, the callback returns and sawDialog stays false.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmErrorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        sawDialog = true;
        caption = dialog->windowTitle();
        shown = dialog->findChild<QPlainTextEdit*>("txtMessage")->toPlainText();
        dialog->findChild<QPushButton*>("cmdEnd")->click();
    });

    platform::reportFailure("modSimsPackage", "gsLoadPackage", platform::kFileNotFound, "File not found");

    ASSERT_TRUE(sawDialog);
    EXPECT_EQ(caption, "Unrecoverable Error - Program Execution Halted");
    // The text box holds LF line ends, so the expected CRLF report is converted before comparing.
    EXPECT_EQ(shown.toStdString(), QString::fromStdString(expectedReport()).replace("\r\n", "\n").toStdString());
    // The log file ends with one more CRLF than the report itself.
    EXPECT_EQ(test_support::readFile(m_temp.file("errorlog.txt")), expectedReport() + "\r\n");
    ASSERT_FALSE(ends.codes().empty());
    // The recorder collects the end code in place of a real program exit.
    EXPECT_EQ(ends.codes().front(), app::shell::kExitAfterError);
}

TEST_F(ErrorDialog, LogHoldsOnlyTheLatestReportWithItsAdditionalData)
{
    // With no trap installed, reportFailure only fills the globals that Form_Load reads.
    platform::reportFailure("x", "y", 7, "first");  // no trap installed: only the globals
    frmErrorDialog first(messages);
    ASSERT_TRUE(first.Form_Load());

    platform::reportFailure("modSimsPackage", "gsLoadPackage", platform::kFileNotFound, "File not found");
    // The extra data is set after the failure is reported and still shows up, so it is read when
    // Form_Load runs.
    gstrErrData = "Filename = /games/Sims05.package";
    frmErrorDialog second(messages);
    ASSERT_TRUE(second.Form_Load());

    const std::string report = expectedReport("Additional Error Data:\r\nFilename = /games/Sims05.package");
    EXPECT_EQ(second.report(), report);
    // The second Form_Load overwrites the log, so the first report is gone. Form_Load alone
    // records no end.
    EXPECT_EQ(test_support::readFile(m_temp.file("errorlog.txt")), report + "\r\n");
    EXPECT_TRUE(ends.codes().empty());
}

TEST_F(ErrorDialog, UnwritableLogEndsTheProgramWithoutTheDialog)
{
    // A plain file stands where the program folder should be, so the log cannot be created there.
    test_support::writeFile(m_temp.file("not_a_folder"), "x");
    platform::setProgramFolder(m_temp.file("not_a_folder"));
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        if (auto* w = QApplication::activeModalWidget()) {
            sawDialog = true;
            w->close();
        }
    });
    app::shell::installGuiErrorTrap(messages);
    platform::reportFailure("m", "p", 5, "Invalid procedure call");
    // processEvents gives the zero-delay timer its chance to run. No modal widget is found by
    // then, because the program ended without showing the dialog.
    QApplication::processEvents();
    EXPECT_FALSE(sawDialog);
    ASSERT_FALSE(ends.codes().empty());
    EXPECT_EQ(ends.codes().front(), app::shell::kExitAfterError);
}

TEST_F(ErrorDialog, HasNoCloseBoxAndNeitherACloseRequestNorEscapeEndsIt)
{
    platform::reportFailure("modSimsPackage", "gsLoadPackage", platform::kFileNotFound, "File not found");
    frmErrorDialog dialog(messages);
    ASSERT_TRUE(dialog.Form_Load());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    dialog.show();
    // close() is refused, and so is Escape; the window stays visible after each.
    dialog.close();  // what a window manager's close box or Alt+F4 asks for
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(ends.codes().empty()) << "only cmdEnd ends the program";
}

TEST_F(ErrorDialog, ButtonsCopyTheReportAndOpenMailAndWebPage)
{
    platform::reportFailure("modSimsPackage", "gsLoadPackage", platform::kFileNotFound, "File not found");
    frmErrorDialog dialog(messages);
    ASSERT_TRUE(dialog.Form_Load());
    std::vector<QString> opened;
    bool browserFound = true;
    // The opener's return value tells the dialog whether a browser handled the link. A false
    // result makes it report "Browser Not Found".
    dialog.setUrlOpener([&](const QUrl& url) {
        opened.push_back(url.toString());
        return browserFound;
    });
    auto* mail = dialog.findChild<QPushButton*>("cmdMailTo");
    auto* web = dialog.findChild<QPushButton*>("cmdWebPage");
    EXPECT_EQ(mail->text(), "Send mail to support@gladewick.org.");
    EXPECT_EQ(web->text(), "Open web page gladewick.org.");

    dialog.findChild<QPushButton*>("cmdCopy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expectedReport()) << "CR LF kept";

    mail->click();
    web->click();
    // The mail and web buttons each open one URL. While the opener succeeds, no message is shown.
    EXPECT_EQ(opened, (std::vector<QString>{"mailto:support@gladewick.org", "https://gladewick.org/support"}));
    EXPECT_TRUE(messages.records().empty());

    browserFound = false;
    // A failed open shows one critical message, and the program is not ended.
    web->click();
    ASSERT_EQ(messages.records().size(), 1u);
    EXPECT_EQ(messages.records()[0].title, "Error - Browser Not Found");
    EXPECT_EQ(messages.records()[0].text, "Could not find the default web browser!");
    EXPECT_EQ(messages.records()[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(ends.codes().empty()) << "the dialog stays open";
}

} // namespace
