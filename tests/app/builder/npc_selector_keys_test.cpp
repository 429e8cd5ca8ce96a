// The NPC selector strip used with the keyboard alone.
#include "app/builder/npc_selector.hpp"

#include <vector>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/catalogue/npc_table.hpp"
#include "tests/app/builder/strip_pictures.hpp"
#include "tests/app/window_focus.hpp"

namespace {

using app::builder::NpcSelector;

// Each test starts from a fresh selector on NPC 0. The constructor clears selections after
// formActivate, so the list holds only the codes chosen by the test's own keys. The blink timer
// keeps running here.
class NpcSelectorKeys : public ::testing::Test {
protected:
    NpcSelectorKeys() : selector("frmCreateNPCpackage")
    {
        core::catalogue::loadCatalogue();
        selector.setEditionPictures(tests::stripPictures());
        selector.setSelectionHook([this](std::int32_t code) { selections.push_back(code); });
        selector.formActivate();
        selections.clear();
    }

    QWidget* strip() { return selector.findChild<QWidget*>(QStringLiteral("picSelectNPC")); }
    // Each press goes straight to the strip widget, which is looked up by its object name on every
    // call.
    void key(Qt::Key k, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(strip(), k);
    }

    NpcSelector selector;
    std::vector<std::int32_t> selections;
};

TEST_F(NpcSelectorKeys, arrowsHomeAndEndMoveTheSelectionAndScrollItIntoView)
{
    EXPECT_EQ(strip()->focusPolicy(), Qt::StrongFocus);

    key(Qt::Key_Left);  // already the first NPC
    EXPECT_TRUE(selections.empty());

    // Seven cells show at once, each 98 px wide. Six Rights from slot 0 reach slot 6, the seventh
    // cell, without scrolling.
    key(Qt::Key_Right, 6);
    EXPECT_EQ(selector.selectedSlot(), 6);
    EXPECT_EQ(selector.firstVisibleCell(), 0);
    key(Qt::Key_Right);  // leaves the visible cells: the strip follows by one
    EXPECT_EQ(selector.selectedSlot(), 7);
    EXPECT_EQ(selector.firstVisibleCell(), 1);
    EXPECT_EQ(selections, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(selector.nameBox()->text().toStdString(), gstrNPCnames[0][7]);

    // Codes of the original game run 0 to 29, so End selects 29 and scrolls to 23, which puts 29
    // in the seventh cell. Right past the end changes nothing.
    key(Qt::Key_End);
    EXPECT_EQ(selector.npcCode(), 29);
    EXPECT_EQ(selector.firstVisibleCell(), 23);
    key(Qt::Key_Right);
    EXPECT_EQ(selector.npcCode(), 29);

    // Seven Lefts from 29 land on 22, one before the first visible cell, and the strip scrolls
    // just far enough for 22 to be the first visible cell.
    key(Qt::Key_Left, 7);
    EXPECT_EQ(selector.selectedSlot(), 22);
    EXPECT_EQ(selector.firstVisibleCell(), 22);
    key(Qt::Key_Home);
    EXPECT_EQ(selector.npcCode(), 0);
    EXPECT_EQ(selector.firstVisibleCell(), 0);
    EXPECT_EQ(selections.back(), 0);

    // The frame is drawn at once around the new selection.
    key(Qt::Key_Right, 3);
    // Cell 3 spans x 294 to 391. The frame's top edge is white there on row 0 at once, with no
    // timer tick, while cell 2's row 0 is not.
    EXPECT_EQ(selector.stripImage().pixel(3 * 98 + 50, 0), qRgb(255, 255, 255));
    EXPECT_NE(selector.stripImage().pixel(2 * 98 + 50, 0), qRgb(255, 255, 255));
}

TEST_F(NpcSelectorKeys, endStopsAtTheLastNpcOfEachEdition)
{
    struct Case {
        const char* option;
        std::int32_t last;
        int firstVisible;
    };
    // Each edition's End target is its first visible cell plus six: 111 sits in the seventh cell
    // at 5, and 206 already fits the unscrolled strip.
    for (const Case& c : {Case{"optSet1", 111, 5}, Case{"optSet2", 206, 0}}) {
        SCOPED_TRACE(c.option);
        QTest::mouseClick(selector.findChild<QWidget*>(QLatin1String(c.option)), Qt::LeftButton);
        key(Qt::Key_End);
        EXPECT_EQ(selector.npcCode(), c.last);
        EXPECT_EQ(selector.firstVisibleCell(), c.firstVisible);
    }
}

TEST_F(NpcSelectorKeys, theFocusedStripShowsASteadyFrameRoundIt)
{
    // With the blink timer stopped, the selection frame cannot change the image between grabs. The
    // window is activated so that setFocus can take.
    selector.findChild<QTimer*>(QStringLiteral("tmrSelect"))->stop();
    ASSERT_NO_FATAL_FAILURE(tests::activate(selector));
    QWidget* holder = strip()->parentWidget();
    // One pixel above the strip's top edge, inside its parent, this point shows the palette's
    // highlight colour only while the strip holds focus.
    const QPoint above = strip()->geometry().topLeft() + QPoint(300, -1);  // just outside the strip
    const QRgb highlight = strip()->palette().color(QPalette::Highlight).rgb();
    EXPECT_NE(holder->grab().toImage().pixel(above), highlight);
    strip()->setFocus();
    ASSERT_TRUE(strip()->hasFocus());
    EXPECT_EQ(holder->grab().toImage().pixel(above), highlight);
    strip()->clearFocus();
    EXPECT_NE(holder->grab().toImage().pixel(above), highlight);
}

} // namespace
