// The skin picker driven with real mouse clicks on the demo game, from the
// builder's "..." button: a folder, one of its skins, then another folder.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/builder/frm_skin_picker.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "tests/app/builder/demo_game_fixture.hpp"
#include "tests/app/builder/modal_driver.hpp"

namespace {

using app::builder::frmSkinPicker;

using SkinPickerClicks = tests::BuilderOnDemoGame;

// Collects the text of every row in row order, so a whole list can be compared with one expected
// QStringList.
QStringList rows(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Clicks the one row whose text matches exactly. If there is not exactly one, the ASSERT ends only
// this helper and the calling test goes on with a recorded failure.
void clickRow(QListWidget& list, const QString& text)
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // Scrolling first keeps the row's rectangle inside the viewport, so the click at its centre
    // lands on the row.
    list.scrollToItem(found.front());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.front()).center());
}

TEST_F(SkinPickerClicks, anotherFolderAfterASkinListsThatFolderAndOpensNoFileOfIt)
{
    frmCreateNPCpackage builder(scripted);
    builder.show();

    QStringList opened;
    // Registered before the "..." click that shows the picker, so it runs while the picker is
    // open, and it ends by rejecting the picker.
    tests::whenShown<frmSkinPicker>([&](frmSkinPicker& picker) {
        auto* folders = picker.findChild<QListWidget*>(QStringLiteral("lstFolders"));
        auto* files = picker.findChild<QListWidget*>(QStringLiteral("lstFiles"));
        for (const QString& other : {QStringLiteral("/SavedSims"), QStringLiteral("/Downloads/Uniforms"),
                                     QStringLiteral("/Downloads/Partial")}) {
            SCOPED_TRACE(other.toStdString());
            // Each round starts again from /Downloads and the demo maid skin, so every other
            // folder is chosen while a skin preview is showing.
            clickRow(*folders, QStringLiteral("/Downloads"));
            clickRow(*files, QStringLiteral("DemoMaidFemale.package"));
            // A non-black centre pixel shows the skin drew a preview, which the check after the
            // folder switch expects to be gone.
            EXPECT_NE(picker.previewImage().pixel(256, 256), qRgb(0, 0, 0));
            clickRow(*folders, other);

            QStringList expected;
            for (const std::string& name : app::builder::msGetPackageFiles(game.dataPath + other.toStdString()))
                expected << QString::fromStdString(name);
            // A folder with no package files is expected to show one row with empty text rather
            // than an empty list.
            if (expected.isEmpty())
                expected << QString();
            EXPECT_EQ(rows(*files), expected);
            EXPECT_EQ(folders->selectedItems().value(0), folders->findItems(other, Qt::MatchExactly).value(0));
            EXPECT_EQ(picker.previewImage().pixel(256, 256), qRgb(0, 0, 0));  // the preview is cleared
            // gtest streams the message only when the check fails, so front() is read only when a
            // trap was recorded. Clearing lets each round report only its own traps.
            EXPECT_TRUE(traps.empty()) << traps.front();
            traps.clear();
        }
        opened = rows(*files);
        picker.reject();
    });
    QTest::mouseClick(builder.findChild<QPushButton*>(QStringLiteral("cmdOpenSkinFile")), Qt::LeftButton);
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_TRUE(scripted.records().empty()) << scripted.records().front().text;
}

// Opened directly, the picker starts with /Downloads as the first, selected and current folder
// row, with its skins listed and none of them chosen.
TEST_F(SkinPickerClicks, opensWithDownloadsChosenAndListed)
{
    frmSkinPicker picker;
    picker.show();
    auto* folders = picker.findChild<QListWidget*>(QStringLiteral("lstFolders"));
    auto* files = picker.findChild<QListWidget*>(QStringLiteral("lstFiles"));
    ASSERT_EQ(folders->selectedItems().size(), 1);
    EXPECT_EQ(folders->selectedItems().front()->text(), QStringLiteral("/Downloads"));
    EXPECT_EQ(folders->currentRow(), 0);
    EXPECT_TRUE(rows(*files).contains(QStringLiteral("DemoMaidFemale.package")));
    EXPECT_TRUE(files->selectedItems().isEmpty());
    EXPECT_TRUE(traps.empty()) << traps.front();
}

} // namespace
