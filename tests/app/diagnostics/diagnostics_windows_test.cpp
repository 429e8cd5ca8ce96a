// The integrity report and the unknown replacement search, opened from the
// main window's tool openers and used with the mouse, message boxes
// answered by script.
#include <filesystem>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/diagnostics/diagnostics_tools.hpp"
#include "app/diagnostics/frm_find_rogues.hpp"
#include "app/diagnostics/frm_integrity.hpp"
#include "app/diagnostics/frm_unknown.hpp"
#include "app/shell/tool_openers.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/diagnostics/diagnostics_fixture.hpp"

namespace {

using app::diagnostics::frmIntegrity;
using app::diagnostics::frmUnknown;
using app::shell::ToolButton;
using diagnostics_test::kFemaleMaidMesh;
using diagnostics_test::kMaleMaidMesh;
using diagnostics_test::otherToolPackage;
using diagnostics_test::ReplacementContents;

// Finds the push button by its object name and left-clicks it at its centre.
void click(QWidget& window, const char* button)
{
    QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

/// Lets events run until done() holds, for at most two seconds.
void waitFor(const std::function<bool()>& done)
{
    // Polls every 10 ms, up to 200 times. On timeout it returns without failing, so the caller's
    // next check reports the slow window.
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(10);
}

// Diagnostics fixture with the diagnostics windows registered as the main window's tools.
class DiagnosticsWindowTest : public diagnostics_test::DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        // Done after the base setup so that toolOpener finds openers for the Test and Search
        // buttons.
        app::diagnostics::registerDiagnosticsTools();
    }
    /// Opens a tool as the main window's button does; act runs while it is shown.
    template <class Window>
    void openTool(ToolButton button, std::function<void(Window&)> act)
    {
        // If the button has no opener, the ASSERT ends openTool with a failure and act never runs.
        const auto open = app::shell::toolOpener(button);
        ASSERT_TRUE(open);
        // act is registered before open(nullptr) shows the window with no parent, so it is waiting
        // when the window appears.
        tests::whenShown<Window>(std::move(act));
        open(nullptr);
    }
};

TEST_F(DiagnosticsWindowTest, testButtonOpensTheIntegrityReport)
{
    bool shown = false;
    openTool<frmIntegrity>(ToolButton::Test, [&](frmIntegrity& window) {
        shown = true;
        EXPECT_EQ(window.windowTitle().toStdString(), "Replacement Package Integrity Report");
        click(window, "cmdExit");
    });
    // shown proves the Test button opened a frmIntegrity and act ran.
    EXPECT_TRUE(shown);
}

TEST_F(DiagnosticsWindowTest, integrityReportListsVerdictsThenTheClosingLine)
{
    put(downloads() + "/maid.package", "skin");
    install("Gladewick_Female_Maid.package");
    // A replacement installed with zero records is expected to be reported corrupt, with its VERS
    // segment missing.
    ReplacementContents noRecord;
    noRecord.records = 0;
    install("Gladewick_Male_Maid.package", noRecord);
    frmIntegrity window;
    window.show();
    // The report fills in after show(), so the test waits for its three lines: two verdicts and
    // the closing count.
    waitFor([&] { return window.reportLines().size() == 3; });
    EXPECT_EQ(window.reportLines(),
              (QStringList{"Gladewick_Female_Maid.package = Replacement package integrity confirmed.",
                           "Gladewick_Male_Maid.package = *** PACKAGE CORRUPT *** - VERS segment missing!!!",
                           "Report complete: 2 packages tested."}));
    tests::screenshot(window, QStringLiteral("frmIntegrity"));
}

TEST_F(DiagnosticsWindowTest, integrityReportWithoutPackagesSaysSo)
{
    frmIntegrity window;
    window.show();
    waitFor([&] { return !window.reportLines().isEmpty(); });
    EXPECT_EQ(window.reportLines(), QStringList{"No NPC replacement packages found."});
    // Enter presses Exit, from the report's list too.
    auto* list = window.findChild<QWidget*>(QStringLiteral("lstReport"));
    // Focus is put on the list so the Return key goes to it and not to a button.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(DiagnosticsWindowTest, searchListsFindingsAndDeletesTheChosenOneAfterYes)
{
    // Two packages from another tool carrying maid meshes, and one holding only the four bytes
    // DBPF, which the search must skip as damaged.
    const std::string first = put(downloads() + "/Other/Male.package", otherToolPackage({kMaleMaidMesh}));
    const std::string second = put(downloads() + "/Female.package", otherToolPackage({kFemaleMaidMesh}));
    put(downloads() + "/Broken.package", "DBPF");
    openTool<frmUnknown>(ToolButton::Search, [&](frmUnknown& window) {
        EXPECT_EQ(window.windowTitle().toStdString(), "Search For Unknown NPC Replacement Packages");
        click(window, "cmdSearch");
        EXPECT_EQ(window.packageEntries(), (QStringList{"Female Maid: /Downloads/Female.package",
                                                        "Male Maid: /Downloads/Other/Male.package"}));
        // One message names the damaged package the search went past.
        ASSERT_EQ(messages.shown.size(), 1u);
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with the heading.
        EXPECT_EQ(messages.shown[0].rfind("Damaged Package Files Skipped: ", 0), 0u);
        EXPECT_NE(messages.shown[0].find(downloads() + "/Broken.package: Input past end of file"), std::string::npos);
        tests::screenshot(window, QStringLiteral("frmUnknown"));

        // Delete is off with nothing chosen, and does nothing; No keeps the file.
        auto* remove = window.findChild<QPushButton*>(QStringLiteral("cmdDelete"));
        EXPECT_FALSE(remove->isEnabled());
        // A click on the disabled button shows nothing, so the message count stays at one.
        click(window, "cmdDelete");
        EXPECT_EQ(messages.shown.size(), 1u);
        auto* list = window.findChild<QListWidget*>(QStringLiteral("lstPackages"));
        // Row 1 is the male maid entry, the file at first.
        list->setCurrentRow(1);
        EXPECT_TRUE(remove->isEnabled());
        // The queued No answers the delete question, so the file and both entries stay.
        messages.answers = {platform::Answer::No};
        click(window, "cmdDelete");
        EXPECT_TRUE(std::filesystem::exists(first));
        EXPECT_EQ(window.packageEntries().size(), 2);
        // After Yes only the chosen file goes; the other entry stays and a success message comes
        // last.
        messages.answers = {platform::Answer::Yes};
        click(window, "cmdDelete");
        EXPECT_FALSE(std::filesystem::exists(first));
        EXPECT_TRUE(std::filesystem::exists(second));
        EXPECT_EQ(window.packageEntries(), QStringList{"Female Maid: /Downloads/Female.package"});
        EXPECT_EQ(messages.shown.back(), "Operation Successful: File deleted.");
        click(window, "cmdExit");
    });
    EXPECT_TRUE(traps.empty());
}

TEST_F(DiagnosticsWindowTest, progressWindowFillsItsBarAndClosesItself)
{
    // Thirty packages, each with a maid mesh, so the search has thirty findings to report.
    for (int i = 0; i < 30; ++i)
        put(downloads() + "/p" + std::to_string(i) + ".package", otherToolPackage({kMaleMaidMesh}));
    app::diagnostics::frmFindRogues window;
    EXPECT_EQ(window.windowTitle().toStdString(), "Searching For Unknown NPC Replacement  Packages");
    // exec() returns Accepted without any click, so the window closes itself when the search ends.
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(window.result().findings.size(), 30u);
    const QImage& bar = window.statusImage();
    // A red bottom-right pixel shows the bar was drawn to its far end.
    EXPECT_EQ(bar.pixel(bar.width() - 1, bar.height() - 1), qRgb(255, 0, 0));
}

} // namespace
