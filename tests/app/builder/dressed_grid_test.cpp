// The skin picker on the demo game: the grid of figures dressed in the
// skins, its count line, the choices remembered between openings, and the
// 3D view of the current row's skin.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_skin_picker.hpp"
#include "app/preview3d/mesh_preview_window.hpp"
#include "app/builder/picker_body_view.hpp"
#include "app/builder/skin_finder.hpp"
#include "tests/app/builder/demo_game_fixture.hpp"
#include "tests/app/builder/picker_driver.hpp"
#include "tests/app/window_focus.hpp"

namespace {


class DressedPickerTest : public tests::BuilderOnDemoGame, public tests::OpenedPicker {
protected:
    // Null is returned unless exactly one row has this exact text, so a duplicated row fails just
    // like a missing one.
    QListWidgetItem* foundItem(const QString& text)
    {
        const auto items = child<QListWidget>("lstFound")->findItems(text, Qt::MatchExactly);
        return items.size() == 1 ? items.front() : nullptr;
    }
    QString countLine() { return child<QLabel>("lblSkinCount")->text(); }
};

TEST_F(DressedPickerTest, TheGridShowsEachSkinOnItsBodySortedByNameAndCounted)
{
    ASSERT_NO_FATAL_FAILURE(open(std::int32_t{0}));  // Female Maid
    // The fit filter is switched off and ".package" is typed in the find box, so every demo skin
    // is listed. Thumbnails are switched on to show the grid.
    child<QCheckBox>("chkFitsNpc")->setChecked(false);
    child<QLineEdit>("txtFind")->setText(QStringLiteral(".package"));
    child<QCheckBox>("chkThumbnails")->setChecked(true);
    auto* grid = child<QListWidget>("lstFound");
    const int all = grid->count();
    ASSERT_EQ(all, static_cast<int>(game.skins.size()));
    EXPECT_EQ(countLine(), QStringLiteral("%1 skins").arg(all));
    QStringList names;
    for (int row = 0; row < all; ++row)
        names << grid->item(row)->text();
    QStringList sorted = names;
    // The names are sorted ignoring case; equality with the shown order means the grid already
    // lists them that way.
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);

    // The figures come from the worker: the maid's stands on a transparent
    // ground; the overalls, whose mesh is nowhere, show their texture sheet
    // and say so.
    QListWidgetItem* overalls = foundItem(QStringLiteral("OverallsChild.package"));
    ASSERT_TRUE(overalls);
    // The figures are made off the main thread, so the checks poll for up to 20 seconds instead of
    // reading at once.
    QTRY_VERIFY_WITH_TIMEOUT(overalls->toolTip().contains(QStringLiteral("Texture only")), 20000);
    EXPECT_TRUE(overalls->toolTip().startsWith(QStringLiteral("OverallsChild.package\n")));  // the full name
    QListWidgetItem* maid = foundItem(QStringLiteral("DemoMaidFemale.package"));
    ASSERT_TRUE(maid);
    // An opaque centre pixel shows the figure has been drawn. After that, the transparent pixel
    // near the corner shows the ground around it.
    QTRY_VERIFY_WITH_TIMEOUT(maid->icon().pixmap(128, 128).toImage().pixelColor(64, 64).alpha() == 255, 20000);
    const QImage figure = maid->icon().pixmap(128, 128).toImage();
    EXPECT_EQ(figure.pixelColor(2, 2).alpha(), 0);
    EXPECT_FALSE(maid->toolTip().contains(QStringLiteral("Texture only")));

    child<QCheckBox>("chkFitsNpc")->setChecked(true);
    const int fitting = grid->count();
    ASSERT_LT(fitting, all);
    // For example, 5 fitting out of 8 gives "5 skins (3 hidden: they do not fit this NPC)".
    EXPECT_EQ(countLine(),
              QStringLiteral("%1 skins (%2 hidden: they do not fit this NPC)").arg(fitting).arg(all - fitting));
    EXPECT_TRUE(scripted.records().empty()) << scripted.records().front().text;
}

TEST_F(DressedPickerTest, FindTheFitBoxAndTheGridAreRememberedBetweenOpenings)
{
    ASSERT_NO_FATAL_FAILURE(open(std::int32_t{0}));
    QTest::keyClicks(child<QLineEdit>("txtFind"), "maid");
    child<QCheckBox>("chkFitsNpc")->setChecked(false);
    child<QCheckBox>("chkThumbnails")->setChecked(true);
    // Rejecting the picker still keeps the find text and both boxes for the next opening.
    picker->reject();

    ASSERT_NO_FATAL_FAILURE(open(std::int32_t{0}));
    EXPECT_EQ(child<QLineEdit>("txtFind")->text(), QStringLiteral("maid"));
    EXPECT_FALSE(child<QCheckBox>("chkFitsNpc")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkThumbnails")->isChecked());
    EXPECT_EQ(child<QListWidget>("lstFound")->viewMode(), QListView::IconMode);
    ASSERT_TRUE(foundItem(QStringLiteral("DemoMaidFemale.package")));

    // Cleared and unticked, the next opening starts plain again.
    child<QLineEdit>("txtFind")->clear();
    child<QCheckBox>("chkThumbnails")->setChecked(false);
    child<QCheckBox>("chkFitsNpc")->setChecked(true);
    ASSERT_NO_FATAL_FAILURE(open(std::int32_t{0}));
    EXPECT_EQ(child<QLineEdit>("txtFind")->text(), QString());
    EXPECT_TRUE(child<QCheckBox>("chkFitsNpc")->isChecked());
    // With thumbnails off, the grid of found skins is not shown at all.
    EXPECT_FALSE(child<QListWidget>("lstFound")->isVisible());
}

TEST_F(DressedPickerTest, MovingThroughTheListShowsEachSkinOnItsBodyWithoutABox)
{
    // The picker is opened with no NPC.
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    auto* view = picker->bodyView();
    auto* find = child<QLineEdit>("txtFind");
    find->setText(QStringLiteral(".package"));
    auto* found = child<QListWidget>("lstFound");
    found->setFocus();
    found->setCurrentRow(0);
    // Down through every row, as fast as the keys come: the view ends on the last row's skin.
    for (int row = 1; row < found->count(); ++row)
        QTest::keyClick(found, Qt::Key_Down);
    ASSERT_EQ(found->currentRow(), found->count() - 1);
    const std::string last = picker->findChild<app::builder::SkinFinder*>()->selectedPath();
    ASSERT_FALSE(last.empty());
    QTRY_COMPARE_WITH_TIMEOUT(view->shownPath(), last, 20000);

    const struct {
        const char* key;
        bool onBody;
    } cases[] = {{"female-maid", true}, {"cheerleader", true}, {"female-bartender", true}, {"child-overalls", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const demo::DemoSkin* skin = game.skin(c.key);
        ASSERT_TRUE(skin);
        // The find text is the skin's file name after its last '/'. For example,
        // "/x/y/Maid.package" gives "Maid.package", which must match exactly one row.
        find->setText(QString::fromStdString(skin->path.substr(skin->path.rfind('/') + 1)));
        ASSERT_EQ(found->count(), 1);
        found->setCurrentRow(0);
        QTRY_COMPARE_WITH_TIMEOUT(view->shownPath(), skin->path, 20000);
        // The three skins with a body must draw an opaque centre pixel after a repaint. The
        // overalls, whose mesh cannot be found, get no mesh view and the "Mesh not found" status
        // instead.
        if (c.onBody) {
            ASSERT_TRUE(view->meshView());
            EXPECT_EQ(view->statusText(), QString());
            view->meshView()->repaint();
            EXPECT_EQ(view->meshView()->frame().pixelColor(view->width() / 2, view->height() / 2).alpha(), 255);
        } else {
            EXPECT_FALSE(view->meshView());
            EXPECT_EQ(view->statusText(), QStringLiteral("Mesh not found"));
        }
    }
    EXPECT_TRUE(scripted.records().empty()) << scripted.records().front().text;
}

} // namespace
