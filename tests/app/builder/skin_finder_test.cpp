// The skin picker's search panel: finding skins in every folder, the fit
// to the builder's NPC, the thumbnail grid and the keyboard.
#include "app/builder/skin_finder.hpp"

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_skin_picker.hpp"
#include "app/skin_index/skin_index.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/builder/picker_driver.hpp"
#include "tests/app/window_focus.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace {

using builder_test::number;
using builder_test::skinPackage;
using builder_test::SkinSpec;
using core::resources::PropertySpec;

class SkinFinderTest : public builder_test::BuilderTest, public tests::OpenedPicker {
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

namespace {
void clickRow(QListWidget& list, int row)
{
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}
} // namespace

TEST_F(SkinFinderTest, EveryWayOfChoosingASkinShowsThatSkinsPreviewAndDetails)
{
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    auto* found = child<QListWidget>("lstFound");
    auto* find = child<QLineEdit>("txtFind");
    const auto shown = [&] {
        const bool picture = picker->previewImage().pixel(256, 256) != qRgb(0, 0, 0);
        return (picture ? "picture, " : "black, ") + child<QLineEdit>("txtAge")->text().toStdString() + ", " +
               child<QLineEdit>("txtGender")->text().toStdString();
    };
    QTest::keyClicks(find, "blue");  // Maid, Cop, Overalls
    ASSERT_EQ(found->count(), 3);
    clickRow(*found, 1);
    EXPECT_EQ(shown(), "picture, Adult, Male") << "a click alone";
    QTest::keyClick(found, Qt::Key_Down);
    EXPECT_EQ(shown(), "picture, Child, Female") << "Down";
    QTest::keyClick(found, Qt::Key_Up);
    clickRow(*found, 0);
    EXPECT_EQ(shown(), "picture, Adult and Young Adult, Female") << "a click after the keys";

    // A search that drops the chosen skin shows none; one that keeps it
    // keeps showing it.
    find->setText(QStringLiteral("overalls"));
    EXPECT_EQ(shown(), "black, , ");
    clickRow(*found, 0);
    find->setText(QStringLiteral("blue"));
    EXPECT_EQ(found->currentItem()->text().left(8), QStringLiteral("Overalls"));
    EXPECT_EQ(shown(), "picture, Child, Female");

    // A click in the grid (sorted by name: the cop first).
    child<QCheckBox>("chkThumbnails")->setChecked(true);
    clickRow(*found, 0);
    EXPECT_EQ(shown(), "picture, Adult, Male") << "a click in the grid";
    EXPECT_TRUE(traps.empty()) << traps.front();
}

// A listed skin deleted or overwritten before it is used: the picker names
// it, lists again and stays open, whichever list and action met it.
TEST_F(SkinFinderTest, ASkinGoneOrChangedAfterListingIsNamedAndTheListsAreMadeAgain)
{
    struct Case {
        const char* what;
        bool deleted;       // else overwritten with a package cut short
        bool fromSearch;    // else from the folder's file list
        bool select;        // else a click that previews it
        const char* title;
    };
    const Case cases[] = {
        {"deleted, clicked in the folder list", true, false, false, "File Not Found"},
        {"deleted, selected from a search", true, true, true, "File Not Found"},
        {"overwritten, clicked in a search", false, true, false, "File Changed"},
        {"overwritten, selected from the folder list", false, false, true, "File Changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dataPath + "/Downloads/Police/CopMale.package";
        skin("Downloads/Police/CopMale.package", "Blue cop", {number("outfit", 8), number("age", 8), number("gender", 2)});
        messages.shown.clear();
        app::builder::forgetFinderChoices();  // each case starts from a plain picker
        ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
        QListWidget* list = child<QListWidget>(c.fromSearch ? "lstFound" : "lstFiles");
        if (c.fromSearch) {
            child<QLineEdit>("txtFind")->setText(QStringLiteral("CopMale"));
        } else {
            auto* folders = child<QListWidget>("lstFolders");
            folders->setCurrentItem(folders->findItems(QStringLiteral("/Downloads/Police"), Qt::MatchExactly).value(0));
        }
        ASSERT_EQ(list->count(), 1);
        if (c.select)
            clickRow(*list, 0);  // previewed while it was there
        if (c.deleted)
            std::filesystem::remove(path);
        else
            put(path, "DBPF" + std::string(60, '\0'));  // cut short inside its header
        if (c.select)
            QTest::mouseClick(child<QPushButton>("cmdSelect"), Qt::LeftButton);
        else
            clickRow(*list, 0);
        // The folder list made again also names the overwritten package
        // among the damaged ones, after the message about it.
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown[0].rfind(std::string(c.title) + ": " + path, 0), 0u) << messages.shown[0];
        EXPECT_EQ(std::count_if(messages.shown.begin(), messages.shown.end(),
                                [&](const std::string& m) { return m.rfind(c.title, 0) == 0; }),
                  1);
        EXPECT_TRUE(traps.empty()) << traps.front();
        EXPECT_TRUE(picker->isVisible());
        EXPECT_TRUE(picker->selectedFileName().empty());
        EXPECT_EQ(picker->previewImage().pixel(256, 256), qRgb(0, 0, 0));
        // Listed again: the deleted skin is gone from the list; an
        // overwritten one is no skin any more either.
        EXPECT_EQ(list->count(), c.fromSearch ? 0 : 1);
        if (!c.fromSearch) {
            EXPECT_EQ(list->item(0)->text(), QString());
        }
        picker->reject();
        traps.clear();
    }
}

// The first index of many packages shows a bar with the count read; its
// Cancel stops the reading, keeps what was read, and the next opening reads
// the rest.
TEST_F(SkinFinderTest, TheFirstIndexShowsItsProgressAndCancelKeepsWhatWasRead)
{
    constexpr int kMany = 600;
    const std::string bytes = skinPackage({});
    for (int k = 0; k < kMany; ++k)
        put(dataPath + "/Downloads/Many/skin" + std::to_string(k) + ".package", bytes);
    // Cancel as the bar first shows, from inside the reading itself: a timer
    // that looks for the dialog may not fire before a fast read is over.
    struct CancelOnShow : QObject {
        QString format;
        int maximum = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* progress = qobject_cast<QProgressDialog*>(watched);
            if (progress && event->type() == QEvent::Show && !progress->wasCanceled()) {
                if (auto* bar = progress->findChild<QProgressBar*>()) {
                    format = bar->text();
                    maximum = bar->maximum();
                }
                progress->cancel();
            }
            return false;
        }
    } cancel;
    qApp->installEventFilter(&cancel);
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    qApp->removeEventFilter(&cancel);
    const QString& format = cancel.format;
    const int maximum = cancel.maximum;
    EXPECT_GE(maximum, kMany);
    EXPECT_TRUE(format.endsWith(QStringLiteral(" of %1 packages read").arg(maximum))) << format.toStdString();
    // What was read before Cancel stays: the maid's folder comes first.
    EXPECT_EQ(app::skin_index::SkinIndex().skins(dataPath, "MaidUniform").size(), 1u);
    const auto kept = app::skin_index::SkinIndex().skins(dataPath, "skin").size();
    EXPECT_LT(kept, static_cast<std::size_t>(kMany));
    // The window works on what was read.
    child<QLineEdit>("txtFind")->setText(QStringLiteral("skin"));
    EXPECT_EQ(static_cast<std::size_t>(child<QListWidget>("lstFound")->count()), kept);
    EXPECT_TRUE(traps.empty()) << traps.front();

    app::skin_index::SkinIndex index;
    // The rest, and only that: the maid's folder (read first) and the
    // uncounted part of this one, then the folders after it.
    EXPECT_EQ(index.refresh(dataPath).read, kMany + 3 - kept);
    EXPECT_EQ(index.refresh(dataPath).read, 0u);
    EXPECT_EQ(index.skins(dataPath, "skin").size(), static_cast<std::size_t>(kMany));
}

} // namespace
