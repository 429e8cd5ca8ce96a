// The skin picker's search panel: finding skins in every folder, the fit
// to the builder's NPC, the thumbnail grid and the keyboard.
#include "app/builder/skin_finder.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_skin_picker.hpp"
#include "app/skin_index/skin_index.hpp"
#include "tests/app/window_focus.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace {

using app::builder::frmSkinPicker;
using builder_test::number;
using builder_test::skinPackage;
using builder_test::SkinSpec;
using core::resources::PropertySpec;

class SkinFinderTest : public builder_test::BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        skin("Downloads/Maids/MaidUniform.package", "Blue dress", {number("outfit", 8), number("age", 72), number("gender", 1)});
        skin("Downloads/Police/CopMale.package", "Blue cop", {number("outfit", 8), number("age", 8), number("gender", 2)});
        skin("SavedSims/Kids/Overalls.package", "Blue overalls", {number("outfit", 8), number("age", 2), number("gender", 1)});
        skin("SavedSims/Tops/Top.package", "Red top", {number("outfit", 4), number("age", 8), number("gender", 1)});
    }
    void skin(const std::string& relative, const std::string& name, std::vector<PropertySpec> properties)
    {
        SkinSpec recipe;
        recipe.properties = std::move(properties);
        recipe.properties.push_back({PropertySpec::Kind::String, "name", name, 0});
        put(dataPath + "/" + relative, skinPackage(recipe));
    }
    void open(std::optional<std::int32_t> npc)
    {
        picker = std::make_unique<frmSkinPicker>();
        if (npc)
            picker->setFitNpc(*npc);
        ASSERT_NO_FATAL_FAILURE(tests::activate(*picker));
    }
    template <class T>
    T* child(const char* name)
    {
        return picker->findChild<T*>(QLatin1String(name));
    }
    /// Visible rows of a list: text and tooltip's last line.
    std::vector<std::string> rows(const char* name)
    {
        std::vector<std::string> out;
        auto* list = child<QListWidget>(name);
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden()) {
                const QString tip = list->item(i)->toolTip().section(QLatin1Char('\n'), -1);
                out.push_back(list->item(i)->text().toStdString() + " | " + tip.toStdString());
            }
        return out;
    }
    std::unique_ptr<frmSkinPicker> picker;
};

TEST_F(SkinFinderTest, FindSearchesEveryFolderByFileOrNameAndClearingGoesBackToTheFolder)
{
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    auto* find = child<QLineEdit>("txtFind");
    QTest::keyClicks(find, "BLUE");
    EXPECT_TRUE(child<QListWidget>("lstFound")->isVisible());
    EXPECT_FALSE(child<QListWidget>("lstFiles")->isVisible());
    EXPECT_EQ(rows("lstFound"), (std::vector<std::string>{"MaidUniform.package  \u2014  /Downloads/Maids | Blue dress",
                                                          "CopMale.package  \u2014  /Downloads/Police | Blue cop",
                                                          "Overalls.package  \u2014  /SavedSims/Kids | Blue overalls"}));
    find->setText(QStringLiteral("top"));
    ASSERT_EQ(child<QListWidget>("lstFound")->count(), 1);

    // Choosing a found skin previews it; Select hands back its full path.
    find->setText(QStringLiteral("maidunif"));
    child<QListWidget>("lstFound")->setCurrentRow(0);
    EXPECT_EQ(child<QLineEdit>("txtAge")->text(), QStringLiteral("Adult and Young Adult"));
    QTest::mouseClick(child<QPushButton>("cmdSelect"), Qt::LeftButton);
    EXPECT_EQ(picker->selectedFileName(), dataPath + "/Downloads/Maids/MaidUniform.package");

    find->clear();
    EXPECT_TRUE(child<QListWidget>("lstFound")->isHidden());
    EXPECT_FALSE(child<QListWidget>("lstFiles")->isHidden());
}

TEST_F(SkinFinderTest, SkinsThatDoNotFitTheNpcAreHiddenOrGreyedWithTheReason)
{
    ASSERT_NO_FATAL_FAILURE(open(std::int32_t{0}));  // Female Maid
    auto* fits = child<QCheckBox>("chkFitsNpc");
    EXPECT_TRUE(fits->isChecked());
    child<QLineEdit>("txtFind")->setText(QStringLiteral("."));
    EXPECT_EQ(rows("lstFound"), std::vector<std::string>{"MaidUniform.package  \u2014  /Downloads/Maids | Blue dress"});
    fits->setChecked(false);
    EXPECT_EQ(rows("lstFound"), (std::vector<std::string>{
                                    "MaidUniform.package  \u2014  /Downloads/Maids | Blue dress",
                                    "CopMale.package  \u2014  /Downloads/Police | for male Sims",
                                    "Overalls.package  \u2014  /SavedSims/Kids | for children",
                                    "Top.package  \u2014  /SavedSims/Tops | not a full body skin",
                                }));
    EXPECT_NE(child<QListWidget>("lstFound")->item(0)->foreground(),
              child<QListWidget>("lstFound")->item(1)->foreground());

    // The folder view follows the same box.
    child<QLineEdit>("txtFind")->clear();
    const auto folder = child<QListWidget>("lstFolders")->findItems(QStringLiteral("/Downloads/Police"), Qt::MatchExactly);
    ASSERT_EQ(folder.size(), 1);
    child<QListWidget>("lstFolders")->setCurrentItem(folder.front());
    EXPECT_EQ(rows("lstFiles"), std::vector<std::string>{"CopMale.package | for male Sims"});
    fits->setChecked(true);
    EXPECT_TRUE(rows("lstFiles").empty());

    // Without an NPC the box is off and cannot be ticked.
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    EXPECT_FALSE(child<QCheckBox>("chkFitsNpc")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkFitsNpc")->isEnabled());
}

TEST_F(SkinFinderTest, ThumbnailGridFillsInAndIsWorkedByKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(open(std::int32_t{0}));
    child<QCheckBox>("chkFitsNpc")->setChecked(false);
    auto* found = child<QListWidget>("lstFound");
    child<QLineEdit>("txtFind")->setText(QStringLiteral("blue"));
    child<QCheckBox>("chkThumbnails")->setChecked(true);
    EXPECT_EQ(found->viewMode(), QListView::IconMode);
    ASSERT_EQ(found->count(), 3);
    EXPECT_EQ(found->item(0)->text(), QStringLiteral("CopMale.package"));  // sorted by name
    // Drawn on the worker when the index has none, then kept.
    app::skin_index::SkinIndex index;
    QTRY_VERIFY_WITH_TIMEOUT(index.thumbnail(dataPath, "SavedSims/Kids/Overalls.package").has_value(), 10000);
    // No mesh here for any of them: the texture sheet, and the tooltip says so.
    QTRY_VERIFY_WITH_TIMEOUT(found->item(2)->toolTip().contains(QStringLiteral("Texture only")), 10000);
    const QImage made = found->item(2)->icon().pixmap(96, 96).toImage();

    // Opened again, the choices are back; the worker reads the thumbnails from the index.
    ASSERT_NO_FATAL_FAILURE(open(std::int32_t{0}));
    EXPECT_EQ(child<QLineEdit>("txtFind")->text(), QStringLiteral("blue"));
    EXPECT_FALSE(child<QCheckBox>("chkFitsNpc")->isChecked());
    child<QCheckBox>("chkThumbnails")->setChecked(false);
    found = child<QListWidget>("lstFound");
    auto* find = child<QLineEdit>("txtFind");
    find->setFocus();
    find->clear();
    QTest::keyClicks(find, "blue");
    QTest::keyClick(picker.get(), Qt::Key_Tab);
    EXPECT_EQ(tests::focusName(), QStringLiteral("chkFitsNpc"));
    QTest::keyClick(picker.get(), Qt::Key_Tab);
    EXPECT_EQ(tests::focusName(), QStringLiteral("chkThumbnails"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(picker.get(), Qt::Key_Tab);
    EXPECT_EQ(tests::focusName(), QStringLiteral("lstFound"));
    QTRY_COMPARE_WITH_TIMEOUT(found->item(2)->icon().pixmap(96, 96).toImage(), made, 10000);
    found->setCurrentRow(0);
    QTest::keyClick(found, Qt::Key_Right);
    EXPECT_EQ(found->currentRow(), 1);
    QTest::keyClick(found, Qt::Key_Return);
    EXPECT_EQ(picker->selectedFileName(), dataPath + "/Downloads/Maids/MaidUniform.package");
}

TEST_F(SkinFinderTest, ThumbnailsOfTexturesThatCannotBeReadAreMadeWithoutABox)
{
    // Textures of a version the reader refuses: each would say so in a
    // box if the grid let it, one after another over the window.
    for (const char* name : {"Old1", "Old2", "Old3"}) {
        SkinSpec recipe;
        recipe.textures = {{"old_txtr", 5, 8}};
        recipe.properties.push_back({PropertySpec::Kind::String, "name", std::string("Odd ") + name, 0});
        put(dataPath + "/Downloads/Odd/" + name + ".package", skinPackage(recipe));
    }
    ASSERT_NO_FATAL_FAILURE(open(std::int32_t{0}));
    child<QLineEdit>("txtFind")->setText(QStringLiteral("odd"));
    child<QCheckBox>("chkThumbnails")->setChecked(true);
    ASSERT_EQ(child<QListWidget>("lstFound")->count(), 3);
    app::skin_index::SkinIndex index;
    for (const char* path : {"Downloads/Odd/Old1.package", "Downloads/Odd/Old2.package", "Downloads/Odd/Old3.package"})
        QTRY_VERIFY_WITH_TIMEOUT(index.thumbnail(dataPath, path).has_value(), 10000);
    EXPECT_EQ(index.thumbnail(dataPath, "Downloads/Odd/Old1.package"), std::string());  // no picture to show
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();

    // Choosing one still says why it shows no picture, once.
    child<QListWidget>("lstFound")->setCurrentRow(0);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Gladewick: TXTR version not 9!"}));
}

} // namespace
