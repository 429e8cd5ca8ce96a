// The set editor, the set list view and the set installer with its report,
// driven with scripted boxes and file dialogs.
#include <sys/stat.h>

#include <filesystem>

#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "app/manage/frm_create_set.hpp"
#include "app/manage/frm_load_npc_set.hpp"
#include "app/manage/frm_replace.hpp"
#include "app/manage/frm_view_set_list.hpp"
#include "app/manage/npc_set.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/app/builder/strip_pictures.hpp"
#include "tests/app/manage/manage_window_fixture.hpp"

namespace {

using app::manage::NpcSetTable;
using platform::Answer;
using test_support::readFile;
using test_support::writeFile;

// Builds on ManageWindowTest, whose scripted message service, error trap, viewed list,
// storePackage, installed and savedSimsNames helpers the tests below rely on.
class SetWindowsTest : public manage_test::ManageWindowTest {
protected:
    // Only joins the set folder and the name, adding no extension. So a read or load passes the
    // full "party.npcset", while a save dialog fed "party" still leaves party.npcset on disk.
    std::string setFile(const char* name) const { return app::manage::setFolder() + "/" + name; }

    /// Clicks the grid row whose NPC name is name.
    static void markRow(frmViewSetList& view, const QString& name)
    {
        // Column 1 holds the NPC name. Only the first matching row is clicked, so an empty name
        // picks the first row that has no NPC.
        QTableWidget& grid = view.grid();
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (grid.item(row, 1)->text() != name)
                continue;
            // The grid is scrolled before the click so that the row is on screen; a click at the
            // centre of a row's rectangle lands on nothing while the row is scrolled out of view.
            grid.scrollToItem(grid.item(row, 1));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(row, 1)).center());
            return;
        }
        // Records a non-fatal failure and returns, so the test still runs its later checks.
        ADD_FAILURE() << "no row " << name.toStdString();
    }
};

// Walks one editor through its whole round: assign two packages, save, clear, cancel a load, load,
// then choose a slot back from the list view.
TEST_F(SetWindowsTest, EditorAssignsMarksSavesLoadsAndSelectsFromTheList)
{
    storePackage(0, "blue maid.package");
    storePackage(201, "red waiter.package");
    frmCreateSet editor(scripted);
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "Create or Edit a Set of NPC Replacement Packages");
    app::builder::NpcSelector& selector = editor.selector();
    stopBlinking(selector);
    selector.setEditionPictures(tests::stripPictures());
    const QRgb white = qRgb(255, 255, 255);
    // The marker check point is 21 px right of and below the cell corner at (29, 200), giving (50,
    // 221). The point (148, 221) in the second cell is used the same way.
    const QPoint markerCentre(29 + 21, 200 + 21);
    // Before any assignment, the centre shows the strip's own cell colour, not a marker.
    EXPECT_EQ(selector.stripImage().pixel(markerCentre), tests::cellColour(0, 0).rgb());

    selectRow(editor, "lstSavedPackages", 0);
    click(editor, "cmdInstall");
    EXPECT_EQ(text(editor, "txtPackageFilename"), "blue maid.package");
    // After installing to slot 0, the centre turns white while the cell corner keeps the strip
    // colour. Only the marker is drawn over the cell, and the second cell stays bare because it
    // has no entry.
    EXPECT_EQ(selector.stripImage().pixel(markerCentre), white);
    EXPECT_EQ(selector.stripImage().pixel(29, 200), tests::cellColour(0, 0).rgb()) << "see-through background";
    EXPECT_EQ(selector.stripImage().pixel(98 + 50, 221), tests::cellColour(0, 1).rgb()) << "no marker, no entry";

    // Edition 2 with slot 1 is where code 201 lives, so the saved list now offers red
    // waiter.package as its row 0. The same mapping comes back from the list view further down.
    editor.findChild<QAbstractButton*>(QStringLiteral("optSet2"))->click();
    pressCell(selector, 1);
    selectRow(editor, "lstSavedPackages", 0);
    click(editor, "cmdInstall");
    EXPECT_EQ(selector.stripImage().pixel(98 + 50, 221), white);
    tests::screenshot(editor, QStringLiteral("frmCreateSet"));

    scripted.queueFileName(setFile("party"));
    click(editor, "cmdSave");
    // Entries are written as code=file with CRLF line ends, in ascending code order.
    EXPECT_EQ(readFile(setFile("party.npcset")), "0=blue maid.package\r\n201=red waiter.package\r\n");
    // front() is the save dialog because nothing earlier in this test went through the scripted
    // service. Its filter pairs are separated by "|", and filter index 1 preselects the .npcset
    // pair.
    EXPECT_EQ(scripted.records().front().text, "All Files (*.*)|*.*|NPC Set Files (*.npcset)|*.npcset");
    EXPECT_EQ(scripted.records().front().folder, app::manage::setFolder());
    EXPECT_EQ(scripted.records().front().selectedFilter, 1);
    EXPECT_EQ(scripted.messageTexts().back(), "NPC Set Saved.");

    // cmdNew asks even right after a save. An unused Yes left in the queue would fail the test
    // when the scripted service is destroyed.
    scripted.queueAnswer(Answer::Yes);
    click(editor, "cmdNew");
    EXPECT_TRUE(editor.set().empty());
    EXPECT_EQ(text(editor, "txtPackageFilename"), "");

    // A cancelled open dialog leaves the set untouched and shows no message.
    scripted.queueFileName(std::nullopt);
    click(editor, "cmdLoad");
    EXPECT_TRUE(editor.set().empty());
    scripted.queueFileName(setFile("party.npcset"));
    click(editor, "cmdLoad");
    EXPECT_EQ(scripted.messageTexts().back(), "NPC set party.npcset loaded.");
    EXPECT_EQ(editor.set().at(201), "red waiter.package");
    // The selector is still on edition 2, slot 1, so the text box shows the loaded waiter entry.
    EXPECT_EQ(text(editor, "txtPackageFilename"), "red waiter.package");

    // Back on the Original Game, the list view hands the waiter back.
    editor.findChild<QAbstractButton*>(QStringLiteral("optSet0"))->click();
    // The callback is registered before the click that opens the list view modally. It runs while
    // that view is shown, and closes it by selecting a row.
    tests::whenShown<frmViewSetList>([](frmViewSetList& view) {
        EXPECT_EQ(view.grid().rowCount(), 49);
        tests::screenshot(view, QStringLiteral("frmViewSetList"));
        markRow(view, QStringLiteral("Male Waiter"));
        QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    });
    click(editor, "cmdViewList");
    // Selecting "Male Waiter" moves the editor from edition 0 back to edition 2, slot 1.
    EXPECT_EQ(selector.edition(), 2);
    EXPECT_EQ(selector.selectedSlot(), 1);
    EXPECT_EQ(text(editor, "txtPackageFilename"), "red waiter.package");
    EXPECT_EQ(entries(editor, "lstSavedPackages"), std::vector<std::string>{"red waiter.package"});
    EXPECT_TRUE(trap.empty());
}

// A question about unsaved changes is asked only when there is something to lose: No keeps the
// editor open, Yes closes it, and after a save no question comes up.
TEST_F(SetWindowsTest, EscapeInTheEditorAsksBeforeDiscardingUnsavedChanges)
{
    storePackage(0, "blue maid.package");
    const auto escape = [](frmCreateSet& editor) { QTest::keyClick(&editor, Qt::Key_Escape); };
    {
        // This editor lives in its own scope, so it is destroyed before the next one is built.
        frmCreateSet untouched(scripted);
        untouched.show();
        escape(untouched);
        EXPECT_FALSE(untouched.isVisible());
        EXPECT_TRUE(scripted.questionTexts().empty()) << "nothing to lose, nothing asked";
    }
    frmCreateSet editor(scripted);
    editor.show();
    selectRow(editor, "lstSavedPackages", 0);
    click(editor, "cmdInstall");
    scripted.queueAnswer(Answer::No);
    escape(editor);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(scripted.questionTexts(), std::vector<std::string>{frmCreateSet::kDiscardQuestion});
    EXPECT_EQ(editor.set().at(0), "blue maid.package");

    scripted.queueFileName(setFile("kept"));
    click(editor, "cmdSave");
    // Saving clears the unsaved state, so Escape closes the window and the question count stays at
    // 1.
    escape(editor);  // saved: closes without a question
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(scripted.questionTexts().size(), 1u);

    frmCreateSet another(scripted);
    another.show();
    selectRow(another, "lstSavedPackages", 0);
    click(another, "cmdInstall");
    scripted.queueAnswer(Answer::Yes);
    escape(another);
    EXPECT_FALSE(another.isVisible());
    EXPECT_EQ(scripted.questionTexts().size(), 2u);
    EXPECT_TRUE(trap.empty());
}

TEST_F(SetWindowsTest, EditorLoadStopsAtABadLineThroughTheTrap)
{
    // The middle line makes the load fail. Entries read before it stay in the set, and entries
    // after it are never read.
    writeFile(setFile("bad.npcset"), "3=kept.package\r\n51=x\r\n4=never.package\r\n");
    frmCreateSet editor(scripted);
    editor.show();
    scripted.queueFileName(setFile("bad.npcset"));
    click(editor, "cmdLoad");
    ASSERT_EQ(trap.errors().size(), 1u);
    EXPECT_EQ(trap.errors()[0].module, "frmCreateSet");
    EXPECT_EQ(trap.errors()[0].procedure, "cmdLoad_Click");
    EXPECT_EQ(editor.set().at(3), "kept.package");
    // A code with no assignment reads back as an empty string.
    EXPECT_EQ(editor.set().at(4), "");
    EXPECT_TRUE(scripted.messageTexts().empty()) << "no success message";

    // The open dialog accepts the name of a missing file.
    scripted.queueFileName(setFile("missing.npcset"));
    click(editor, "cmdLoad");
    ASSERT_EQ(trap.errors().size(), 2u);
    EXPECT_EQ(trap.errors()[1].procedure, "cmdLoad_Click");

    // Unlike the manage window, the editor deletes without clearing attributes.
    const std::string stored = storePackage(0, "kept.package");
    ::chmod(stored.c_str(), 0444);
    editor.selector().formActivate();
    pressCell(editor.selector(), 0);
    selectRow(editor, "lstSavedPackages", 0);
    scripted.queueAnswer(Answer::Yes);
    click(editor, "cmdDeleteSaved");
    // The failed delete goes through the trap under cmdDeleteSaved_Click, and the file is left in
    // place.
    ASSERT_EQ(trap.errors().size(), 3u);
    EXPECT_EQ(trap.errors()[2].procedure, "cmdDeleteSaved_Click");
    EXPECT_TRUE(std::filesystem::exists(stored));
}

// The loop runs once with the return of a selection switched on and once with it off. In both runs
// cmdSelect hides the view, but only the first run reports an edition and slot.
TEST_F(SetWindowsTest, ListViewMarksOneRowAndReturnsOnlyWhenAsked)
{
    NpcSetTable set;
    set.at(110) = "cheer.package";
    set.at(30) = "nobody.package";
    for (const bool returnSelection : {true, false}) {
        int edition = -1, slot = -1;
        frmViewSetList view;
        view.setReturnSelectData(returnSelection);
        view.SetData(set);
        view.setSelectionTarget([&](int e, int s) { edition = e, slot = s; });
        view.show();
        EXPECT_EQ(view.grid().rowCount(), 49);
        view.findChild<QRadioButton*>(QStringLiteral("optShow1"))->click();
        // optShow1 keeps only the assigned codes, in code order: 30, then 110.
        ASSERT_EQ(view.grid().rowCount(), 2);
        EXPECT_EQ(view.grid().item(0, 1)->text(), "") << "code 30 has no NPC";
        EXPECT_EQ(view.grid().item(1, 1)->text(), "Cheerleader");
        markRow(view, QStringLiteral(""));
        markRow(view, QStringLiteral("Cheerleader"));
        // Clicking a second row moves the mark, so only row 1 stays marked.
        EXPECT_EQ(view.markedRow(), 1);
        click(view, "cmdSelect");
        EXPECT_FALSE(view.isVisible());
        EXPECT_EQ(edition, returnSelection ? 1 : -1);
        // Code 110 comes back as edition 1, slot 10.
        EXPECT_EQ(slot, returnSelection ? 10 : -1);
    }

    frmViewSetList view;
    view.SetData(set);
    view.show();
    markRow(view, QStringLiteral("Female Maid"));
    click(view, "cmdSelect");
    // On a row with no assignment, cmdSelect does nothing and cmdViewCurrent opens no viewer.
    EXPECT_TRUE(view.isVisible()) << "a row without an assignment selects nothing";
    click(view, "cmdViewCurrent");
    EXPECT_TRUE(viewed.empty());
    view.findChild<QRadioButton*>(QStringLiteral("optShow1"))->click();
    // Refilling the grid through optShow1 drops the earlier mark.
    EXPECT_EQ(view.markedRow(), -1) << "a new fill has no mark";
}

TEST_F(SetWindowsTest, InstallerReportsEachLineAndDeletesSetFiles)
{
    // The set names one missing package between two stored ones. The installer's list shows only
    // the .npcset files in the set folder.
    const std::string maid = storePackage(0, "blue maid.package");
    const std::string waiter = storePackage(201, "red waiter.package");
    writeFile(setFile("party.npcset"), "0=blue maid.package\r\n1=gone.package\r\n201=red waiter.package\r\n");
    frmLoadNPCset installer(scripted);
    installer.show();
    EXPECT_EQ(installer.windowTitle(), "Install A Set of NPC Replacement Packages");
    EXPECT_EQ(entries(installer, "lstSetFiles"), std::vector<std::string>{"party.npcset"});

    selectRow(installer, "lstSetFiles", 0);
    // Answering No to the confirmation installs nothing.
    scripted.queueAnswer(Answer::No);
    click(installer, "cmdLoad");
    EXPECT_TRUE(savedSimsNames().empty());

    std::vector<std::string> report;
    tests::whenShown<frmReplace>([&report](frmReplace& window) {
        // The replace window does its work after it has appeared, so the callback waits for
        // finished() before reading the report.
        while (!window.finished())
            QTest::qWait(10);
        EXPECT_TRUE(window.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->isVisible());
        for (int i = 0; i < window.report().count(); ++i)
            report.push_back(window.report().item(i)->text().toStdString());
        tests::screenshot(window, QStringLiteral("frmReplace"));
        // Enter presses OK, from the report's list too.
        window.report().setFocus();
        // Return is sent to the report list itself: OK must react to Enter even when the list has
        // the focus.
        QTest::keyClick(&window.report(), Qt::Key_Return);
        if (window.isVisible()) {
            ADD_FAILURE() << "Enter did not press OK";
            QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        }
    });
    selectRow(installer, "lstSetFiles", 0);
    scripted.queueAnswer(Answer::Yes);
    click(installer, "cmdLoad");
    // The report has one line per set entry, in file order, then a count of installed packages out
    // of all entries. The missing package also gets its own message box.
    EXPECT_EQ(report, (std::vector<std::string>{"Female Maid - replaced with -> blue maid.package",
                                                "Male Maid - *File not found!* -> gone.package",
                                                "Male Waiter - replaced with -> red waiter.package",
                                                "2 of 3 replacement packages installed."}));
    EXPECT_EQ(scripted.messageTexts(),
              std::vector<std::string>{"The replacement package: \r\ngone.package\r\nis used in this set, but was not found."});
    // Each installed file matches the stored package byte for byte.
    EXPECT_EQ(readFile(installed(0)), readFile(maid));
    EXPECT_EQ(readFile(installed(201)), readFile(waiter));
    EXPECT_EQ(savedSimsNames().size(), 2u);

    tests::whenShown<frmViewSetList>([](frmViewSetList& view) {
        EXPECT_EQ(view.grid().rowCount(), 49);
        markRow(view, QStringLiteral("Male Waiter"));
        QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    });
    selectRow(installer, "lstSetFiles", 0);
    // From the installer, cmdView opens the list view on the chosen set. The callback above closes
    // it through cmdSelect.
    click(installer, "cmdView");

    selectRow(installer, "lstSetFiles", 0);
    scripted.queueAnswer(Answer::Yes);
    // A Yes to the delete question removes the set file from disk and from the list.
    click(installer, "cmdDelete");
    EXPECT_TRUE(entries(installer, "lstSetFiles").empty());
    EXPECT_FALSE(std::filesystem::exists(setFile("party.npcset")));
    EXPECT_TRUE(trap.empty());
}

} // namespace
