// Where the keyboard focus goes: a window starts on its first control, a
// button pressed with Space or Enter has the focus again after its action
// (a click leaves it in the focus sink), the set list view's grid is one Tab
// stop whose rows Space and Enter mark, and the set editor's Tab order
// follows its layout.
#include <QDialog>
#include <QListWidget>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/manage/focus_frame_delegate.hpp"
#include "app/manage/frm_create_set.hpp"
#include "app/manage/frm_view_set_list.hpp"
#include "app/manage/npc_set.hpp"
#include "app/shell/frm_main.hpp"
#include "app/shell/tool_openers.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/app/shell_test_support.hpp"
#include "tests/app/window_focus.hpp"
#include "tests/manage/manage_fixture.hpp"

namespace {

using tests::focusName;

void tab(bool back = false)
{
    // This needs some widget to have the focus, because the key is sent to it.
    QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab);
}

/// The names Tab visits from the focus now until one comes round again.
QStringList tabCycle()
{
    QStringList visited;
    // The loop stops when a name comes round again, or after 60 presses for a chain that never
    // closes. Five controls give five names, since the sixth press returns to the first one.
    for (int i = 0; i < 60 && !visited.contains(focusName()); ++i) {
        visited << focusName();
        tab();
    }
    return visited;
}

class KeyboardFocus : public manage_test::ManageTest {
protected:
    void SetUp() override
    {
        ManageTest::SetUp();
        platform::setMessageService(&scripted);
    }
    void TearDown() override
    {
        // This drops the test's opener, so its lambda and the counter it captures do not outlive
        // the test.
        app::shell::setToolOpener(app::shell::ToolButton::Manage, {});
        ManageTest::TearDown();
    }

    tests::ScriptedMessages scripted;
    tests::EndRecorder ends;
};

TEST_F(KeyboardFocus, MainWindowStartsOnItsFirstButtonAndAKeyPressedButtonKeepsTheFocus)
{
    int opened = 0;
    // Each opening is counted. The dialog is rejected by a zero timer once exec's loop runs, so
    // exec returns at once, much as a tool closing would.
    app::shell::setToolOpener(app::shell::ToolButton::Manage, [&opened](QWidget* owner) {
        ++opened;
        QDialog tool(owner);
        QTimer::singleShot(0, &tool, &QDialog::reject);
        tool.exec();
    });
    app::shell::frmMain window(scripted);
    ASSERT_NO_FATAL_FAILURE(tests::activate(window));
    EXPECT_EQ(focusName(), "cmdCreate") << "not the off-screen Command1";

    auto* manage = window.findChild<QPushButton*>("cmdManage");
    // The focus is set on the button again before each key, so both Space and Return start from
    // the same state.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        manage->setFocus();
        QTest::keyClick(manage, key);
        window.activateWindow();  // as the window manager does when the tool closes
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(focusName(), "cmdManage") << "after key " << key;
        tab();
        EXPECT_EQ(focusName(), "cmdCreateSet") << "the next Tab carries on from there";
    }
    // A mouse click opens the tool as well, but it leaves the focus in the cmdFocus sink.
    QTest::mouseClick(manage, Qt::LeftButton);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(focusName(), "cmdFocus") << "a click leaves no button looking pressed";
    // The button opened the tool three times: twice by key and once by click.
    EXPECT_EQ(opened, 3);
}

TEST_F(KeyboardFocus, FirstDownInANewlyFocusedListSelectsItsFirstRow)
{
    QDialog window;
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    auto* list = new QListWidget(&window);
    list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    auto* grid = new QTableWidget(3, 2, &window);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(&window);
    // The layout order is the button, then the list, then the grid. The loop below focuses each
    // view directly.
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(list), static_cast<QWidget*>(grid)})
        layout->addWidget(w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list), static_cast<QAbstractItemView*>(grid)}) {
        view->setFocus(Qt::TabFocusReason);  // its first row becomes current, not selected
        ASSERT_EQ(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_Down);
        // The first Down selects row 0 instead of moving on to row 1.
        EXPECT_EQ(view->currentIndex().row(), 0);
        EXPECT_TRUE(view->selectionModel()->isRowSelected(0, {}));
        QTest::keyClick(view, Qt::Key_Down);
        EXPECT_EQ(view->currentIndex().row(), 1);
        EXPECT_TRUE(view->selectionModel()->isRowSelected(1, {}));
        // The second Down moves the selection to row 1, and row 0 is no longer selected.
        EXPECT_FALSE(view->selectionModel()->isRowSelected(0, {}));
    }
}

TEST_F(KeyboardFocus, SetListGridIsOneTabStopAndSpaceOrEnterMarksTheCurrentRow)
{
    app::manage::NpcSetTable set;
    set.at(1) = "male maid.package";
    set.at(2) = "butler.package";
    frmViewSetList view;
    // The grid's rows come from the set given here.
    view.SetData(set);
    ASSERT_NO_FATAL_FAILURE(tests::activate(view));
    QTableWidget& grid = view.grid();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 0) << "the first Down selects the first row";
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 1);
    // Space marks the current row, which is row 1 after the two Downs.
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(view.markedRow(), 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(view.markedRow(), 2) << "Enter marks too";

    // The current row of the focused grid has a frame that stands out; it
    // goes when the grid loses the focus.
    const auto framed = [&grid] {
        const QRect cell = grid.visualRect(grid.model()->index(grid.currentRow(), 1));
        const QImage shown = grid.viewport()->grab().toImage();
        return shown.pixelColor(cell.center().x(), cell.top() + 1) == app::manage::FocusFrameDelegate::frameColour();
    };
    EXPECT_TRUE(framed());

    // The grid appears once in the cycle, so Tab leaves it after a single stop instead of walking
    // its cells.
    EXPECT_EQ(tabCycle(), (QStringList{"flxNPClist", "optShow0", "cmdSelect", "cmdViewCurrent", "cmdExit"}));
    grid.setFocus();
    // Shift+Tab from the grid wraps round to cmdExit.
    tab(true);
    EXPECT_EQ(focusName(), "cmdExit") << "Shift+Tab leaves the grid backwards";
    EXPECT_FALSE(framed());
}

TEST_F(KeyboardFocus, SetEditorTabOrderFollowsTheLayout)
{
    frmCreateSet editor(scripted);
    ASSERT_NO_FATAL_FAILURE(tests::activate(editor));
    EXPECT_EQ(focusName(), "optSet0") << "the first control";
    const QStringList visited = tabCycle();
    const QStringList layoutOrder{"picSelectNPC", "txtNPCname", "lstSavedPackages", "txtPackageFilename", "cmdNew",
                                  "cmdLoad", "cmdSave", "cmdViewList", "cmdExit"};
    // The names must appear in the visited list in this order, though others may come between
    // them. A missing name gives indexOf -1, which cannot beat previous, so the check fails.
    qsizetype previous = -1;
    for (const QString& name : layoutOrder) {
        const qsizetype at = visited.indexOf(name);
        EXPECT_GT(at, previous) << name.toStdString() << " in " << visited.join(' ').toStdString();
        previous = at;
    }
}

} // namespace
