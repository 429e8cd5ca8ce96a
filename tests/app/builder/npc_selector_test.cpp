// The NPC selector strip driven through its buttons, its strip and its timer.
#include "app/builder/npc_selector.hpp"

#include <filesystem>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/game_folders.hpp"
#include "tests/app/builder/strip_pictures.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using app::builder::NpcSelector;

// Unlike the keyboard fixture, this one stops the blink timer and keeps the 0 reported by
// formActivate in selections. The blinks list records each tick's drawn or erased state.
class NpcSelectorTest : public ::testing::Test {
protected:
    NpcSelectorTest() : selector("frmCreateNPCpackage")
    {
        core::catalogue::loadCatalogue();
        selector.setEditionPictures(tests::stripPictures());
        selector.findChild<QTimer*>(QStringLiteral("tmrSelect"))->stop();  // ticks are driven by hand
        selector.setSelectionHook([this](std::int32_t code) { selections.push_back(code); });
        selector.setBlinkHook([this](bool drawn) { blinks.push_back(drawn); });
        selector.formActivate();
    }

    void click(const char* name) { QTest::mouseClick(selector.findChild<QAbstractButton*>(QLatin1String(name)), Qt::LeftButton); }
    // Only x decides which cell is hit. y 100 lies inside the strip.
    void pressStrip(int x) { QTest::mousePress(strip(), Qt::LeftButton, {}, QPoint(x, 100)); }
    // This calls the timer's slot by name through the meta-object system, one blink per call, so
    // the test decides when the frame is drawn or erased.
    void tick() { QMetaObject::invokeMethod(&selector, "tmrSelect_Timer"); }
    QWidget* strip() { return selector.findChild<QWidget*>(QStringLiteral("picSelectNPC")); }
    std::string name() { return selector.nameBox()->text().toStdString(); }
    QRgb pixel(int x, int y) { return selector.stripImage().pixel(x, y); }

    NpcSelector selector;
    std::vector<std::int32_t> selections;
    std::vector<bool> blinks;
};

TEST_F(NpcSelectorTest, opensOnOriginalGameWithFemaleMaidSelected)
{
    EXPECT_TRUE(selector.findChild<QRadioButton*>(QStringLiteral("optSet0"))->isChecked());
    EXPECT_EQ(selector.npcCode(), 0);
    EXPECT_EQ(name(), "Female Maid");
    EXPECT_EQ(selections, std::vector<std::int32_t>{0});
    EXPECT_EQ(pixel(5, 130), tests::cellColour(0, 0).rgb());

    // A later activation only re-shows the name.
    selector.formActivate();
    // The second formActivate adds no selection, so the hook still holds just the first 0.
    EXPECT_EQ(selections.size(), 1u);
}

TEST_F(NpcSelectorTest, scrollingStopsAtEachEditionsLimitAndKeepsTheSelection)
{
    struct Case {
        const char* option;
        int edition;
        int limit;
    };
    // Each limit is the last code's slot minus six: 29 gives 23, 111 gives 5 and 206 gives 0. The
    // 24 clicks overshoot every limit. The selection stays on the edition's first NPC, code
    // edition * 100.
    for (const Case c : {Case{"optSet0", 0, 23}, Case{"optSet1", 1, 5}, Case{"optSet2", 2, 0}}) {
        SCOPED_TRACE(c.option);
        click(c.option);
        click("cmdScrollLeft");
        EXPECT_EQ(selector.firstVisibleCell(), 0);
        for (int i = 0; i < 24; ++i)
            click("cmdScrollRight");
        EXPECT_EQ(selector.firstVisibleCell(), c.limit);
        EXPECT_EQ(selector.npcCode(), c.edition * 100);
        // The strip shows cells limit .. limit + 6.
        EXPECT_EQ(pixel(5, 130), tests::cellColour(c.edition, c.limit).rgb());
        EXPECT_EQ(pixel(6 * 98 + 5, 130), tests::cellColour(c.edition, c.limit + 6).rgb());
    }
}

TEST_F(NpcSelectorTest, pressSelectsTheCellUnderItCountedFromTheFirstVisible)
{
    // After two scrolls, cell 0 shows slot 2, and x / 98 picks the cell. So x 97 is cell 0, slot
    // 2; x 98 is cell 1, slot 3; x 685 is cell 6, slot 8.
    click("cmdScrollRight");
    click("cmdScrollRight");
    pressStrip(97);
    EXPECT_EQ(selector.npcCode(), 2);
    EXPECT_EQ(name(), "Female Gardener");
    pressStrip(98);
    EXPECT_EQ(selector.npcCode(), 3);
    EXPECT_EQ(name(), "Male Gardener");
    pressStrip(685);
    EXPECT_EQ(selector.npcCode(), 8);
    EXPECT_EQ(selections, (std::vector<std::int32_t>{0, 2, 3, 8}));
}

TEST_F(NpcSelectorTest, switchingEditionResetsTheStripAndSelectsItsFirstNpc)
{
    click("optSet1");
    click("cmdScrollRight");
    click("cmdScrollRight");
    // x 300 lies in cell 3 (300 / 98). After two scrolls that is slot 5, code 105. Switching
    // edition then drops both the scroll and this selection.
    pressStrip(300);
    ASSERT_EQ(selector.npcCode(), 105);

    click("optSet2");
    EXPECT_EQ(selector.firstVisibleCell(), 0);
    EXPECT_EQ(selector.npcCode(), 200);
    EXPECT_EQ(name(), "Female Waiter");
    EXPECT_EQ(pixel(5, 130), tests::cellColour(2, 0).rgb());
    EXPECT_EQ(selections.back(), 200);
}

TEST_F(NpcSelectorTest, tooltipNamesTheNpcUnderTheMouseWithoutSelecting)
{
    click("optSet1");
    click("cmdScrollRight");
    // x 304 is cell 3, which after one scroll shows slot 4, code 104. The move is sent directly
    // with no button held, so it does not select.
    const QPointF at(98 * 3 + 10, 50);
    QMouseEvent move(QEvent::MouseMove, at, strip()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip(), &move);
    EXPECT_EQ(strip()->toolTip().toStdString(), "Female Chinese Delivery");  // cell 3 + first visible 1
    EXPECT_EQ(selector.npcCode(), 100);
}

TEST_F(NpcSelectorTest, frameBlinksAroundTheSelectedCellOnlyWhileItIsVisible)
{
    const QRgb white = qRgb(255, 255, 255);
    // x 236 is cell 2 while nothing is scrolled, so the frame's left edge is x 196.
    pressStrip(2 * 98 + 40);  // slot 2, visible cell 2
    const int left = 2 * 98;

    tick();
    // The frame is two pixels thick, with outer corners (196,0) and (295,259). It runs two pixels
    // into cell 3, whose picture still shows at x 296.
    for (const QPoint p : {QPoint(left, 0), QPoint(left + 99, 259), QPoint(left + 1, 1), QPoint(left + 98, 258)})
        EXPECT_EQ(pixel(p.x(), p.y()), white) << p.x() << "," << p.y();
    EXPECT_EQ(pixel(left + 2, 2), tests::cellColour(0, 2).rgb());
    EXPECT_EQ(pixel(left + 100, 130), tests::cellColour(0, 3).rgb());

    tick();  // the repaint erases it
    EXPECT_EQ(pixel(left, 0), tests::cellColour(0, 2).rgb());

    // With the first visible cell at 3, slot 2 is off the strip. The third tick draws no white
    // anywhere on row 0 across all 686 px, yet the blink hook still reports true for it.
    for (int i = 0; i < 3; ++i)
        click("cmdScrollRight");  // slot 2 scrolled out of view
    tick();
    for (int x = 0; x < 686; ++x)
        ASSERT_NE(pixel(x, 0), white) << x;
    tick();
    EXPECT_EQ(blinks, (std::vector<bool>{true, false, true, false}));

    click("cmdScrollLeft");  // slot 2 visible again, as cell 0
    // The fifth tick draws again, now around cell 0.
    tick();
    EXPECT_EQ(pixel(0, 0), white);
    EXPECT_EQ(selector.selectedSlot(), 2);
}

TEST_F(NpcSelectorTest, installedReplacementsAreTickedBelowTheirNamesAndFollowTheStrip)
{
    test_support::TempDir data;
    const std::string savedDataPath = gstrDataPath;
    // The global data path points at a temporary folder holding SavedSims files only for codes 1
    // and 7. The old value is put back at the end.
    gstrDataPath = data.path();
    std::filesystem::create_directories(data.file("SavedSims"));
    for (const int npcCode : {1, 7})
        test_support::writeFile(data.file("SavedSims/" + gfstrGetFilename(npcCode)), "installed");
    // The tick's green, inside its badge in the cell's bottom right corner;
    // the top right corner, where long names reach, stays the picture's.
    const auto ticked = [this] {
        std::vector<int> cells;
        for (int cell = 0; cell < NpcSelector::kVisibleCells; ++cell) {
            // right is the cell's right edge. The badge pixel lies 17 px left of it and 18 px
            // above the cell's bottom, and the picture check lies 13 px in from the top right.
            const int right = cell * NpcSelector::kCellWidth + NpcSelector::kCellWidth;
            if (pixel(right - 17, NpcSelector::kCellHeight - 18) == qRgb(0x1e, 0x8c, 0x3c))
                cells.push_back(cell);
            EXPECT_EQ(pixel(right - 13, 13), tests::cellColour(0, selector.firstVisibleCell() + cell).rgb()) << cell;
        }
        return cells;
    };

    // The files were written after formActivate, so refreshStrip repaints to show them. Code 7 is
    // in cell 7, beyond the seven visible cells, so only cell 1 is ticked.
    selector.refreshStrip();
    EXPECT_EQ(ticked(), std::vector<int>{1});
    click("cmdScrollRight");  // slots 1 to 7
    EXPECT_EQ(ticked(), (std::vector<int>{0, 6}));
    // Removing code 1's file shows only after the next refreshStrip. Code 7, still in cell 6,
    // keeps its tick.
    std::filesystem::remove(data.file("SavedSims/" + gfstrGetFilename(1)));
    selector.refreshStrip();
    EXPECT_EQ(ticked(), std::vector<int>{6});
    gstrDataPath = savedDataPath;
}

TEST(NpcSelectorHooks, ownersHookCanRunBeforeTheFirstSelectionAndMarksFollowEveryRepaint)
{
    core::catalogue::loadCatalogue();
    NpcSelector selector("frmCreateSet");
    selector.findChild<QTimer*>(QStringLiteral("tmrSelect"))->stop();
    selector.setEditionPictures(tests::stripPictures());
    std::vector<std::int32_t> selections;
    selector.setSelectionHook([&](std::int32_t code) { selections.push_back(code); });
    // With this set, activation calls the selection hook twice with code 0.
    selector.setHookBeforeFirstSelection(true);
    std::vector<int> marked;  // first visible cell at each repaint
    // The paint hook records edition * 100 + the first visible cell and paints a red 10 px square
    // over the top left.
    selector.setPaintHook([&](QPainter& painter, int edition, int first) {
        marked.push_back(edition * 100 + first);
        painter.fillRect(0, 0, 10, 10, Qt::red);
    });

    selector.formActivate();
    EXPECT_EQ(selections, (std::vector<std::int32_t>{0, 0}));
    QTest::mouseClick(selector.findChild<QPushButton*>(QStringLiteral("cmdScrollRight")), Qt::LeftButton);
    QMetaObject::invokeMethod(&selector, "tmrSelect_Timer");
    // The red square at (5,5) after the erasing tick shows that the hook ran on that repaint too,
    // with first visible cell 1.
    QMetaObject::invokeMethod(&selector, "tmrSelect_Timer");  // the frame's erasing repaint
    EXPECT_EQ(marked.back(), 1);
    EXPECT_EQ(selector.stripImage().pixel(5, 5), qRgb(255, 0, 0));
    marked.clear();
    selector.refreshStrip();
    // refreshStrip repaints exactly once.
    EXPECT_EQ(marked, std::vector<int>{1});
}

} // namespace
