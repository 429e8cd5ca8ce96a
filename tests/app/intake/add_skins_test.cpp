// Adding downloaded skins from the skin picker: "Add Skins..." and drops,
// the list with its one question, and the picker showing what came in.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/builder/frm_skin_picker.hpp"
#include "app/intake/frm_add_skins.hpp"
#include "app/skin_index/skin_index.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/builder/builder_fixture.hpp"
#include "tests/support/archive_writer.hpp"

namespace {

using app::builder::frmSkinPicker;
using app::intake::frmAddSkins;
using builder_test::skinPackage;
using builder_test::SkinSpec;

// Each test starts with the skin picker shown and with message boxes and file dialogs routed to
// scripted. The skin index lives in the test directory, and a Skins folder already exists under
// Downloads.
class AddSkinsTest : public builder_test::BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // TearDown sets this back to nullptr before the base class tears down, so no later test
        // reaches this fixture's scripted service.
        platform::setMessageService(&scripted);
        // The index file is kept in the test directory, so each test starts from an index of its
        // own.
        app::skin_index::setIndexFile(dir.file("cache/skins.sqlite"));
        // keep.txt makes the Skins folder exist under Downloads. The drop test chooses it as the
        // target, and it then shows up in the entryNames listings.
        put(downloads() + "/Skins/keep.txt", "");
        picker.show();
    }
    void TearDown() override
    {
        platform::setMessageService(nullptr);
        BuilderTest::TearDown();
    }
    QListWidget* list(const char* name) { return picker.findChild<QListWidget*>(QLatin1String(name)); }
    std::string current(const char* name)
    {
        // This returns "" when the list has no current item.
        const QListWidgetItem* item = list(name)->currentItem();
        return item ? item->text().toStdString() : "";
    }
    void drop(const std::vector<std::string>& files) { drop(picker, files); }
    // This overload takes any window, so the builder test can drop onto a window other than the
    // picker.
    static void drop(QWidget& window, const std::vector<std::string>& files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& file : files)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
        data.setUrls(urls);
        // A drop reaches the window that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // The drop carries the same data as the entry, and the same position.
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    /// Answers the list with button ("cmdYes", "cmdNo"), keeping its rows.
    void answerList(const char* button)
    {
        // The handler must be registered before the click or drop that opens the modal list, so
        // that it is waiting when the list appears. The rows are copied before the button closes
        // the list.
        tests::whenShown<frmAddSkins>([this, button](frmAddSkins& window) {
            listed = window.rowTexts();
            QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        });
    }
    // Files are written under home/, outside Downloads, so adding them has to copy them in.
    std::string outside(const std::string& name, const std::string& bytes) { return put(dir.file("home/" + name), bytes); }

    tests::ScriptedMessages scripted;
    frmSkinPicker picker;
    std::vector<std::string> listed;
};

TEST_F(AddSkinsTest, AddSkinsButtonCopiesTheChosenSkinAndShowsItChosen)
{
    const std::string skin = outside("MyMaid.package", skinPackage(SkinSpec{}));
    // The scripted file dialog answers with this path.
    scripted.queueFileName(skin);
    answerList("cmdYes");
    QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("cmdAddSkins")), Qt::LeftButton);
    // This gives the modal list and the copy time to finish.
    QTest::qWait(20);

    ASSERT_EQ(scripted.records().size(), 1u);
    // One file dialog was opened, and it started in the system's Downloads location.
    EXPECT_EQ(scripted.records()[0].folder,
              QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString());
    ASSERT_EQ(listed.size(), 1u);
    // Checking rfind at position 0 tests a prefix: the row starts with the name, the kind, the
    // target folder and the NPC. The rest of the row is left unchecked.
    EXPECT_EQ(listed[0].rfind("MyMaid.package | Skin | Downloads/Gladewick Imports | Female Maid", 0), 0u) << listed[0];
    const std::string copy = downloads() + "/Gladewick Imports/MyMaid.package";
    EXPECT_EQ(test_support::readFile(copy), test_support::readFile(skin));
    // The picker moves to the new folder and file.
    EXPECT_EQ(current("lstFolders"), "/Downloads/Gladewick Imports");
    EXPECT_EQ(current("lstFiles"), "MyMaid.package");
    // The skin index knows the new skin at once.
    const auto skins = app::skin_index::SkinIndex().skins(dataPath);
    EXPECT_TRUE(std::any_of(skins.begin(), skins.end(), [](const auto& s) {
        return s.path == "Downloads/Gladewick Imports/MyMaid.package";
    }));
}

TEST_F(AddSkinsTest, DropListsEveryFileAndAddsOnlyAfterYesIntoTheChosenFolder)
{
    SkinSpec older;
    older.textures = {{"raw", 1}};
    const std::string olderMaid = put(downloads() + "/Skins/maid.package", skinPackage(older));
    const std::vector<std::string> files{outside("maid.package", skinPackage(SkinSpec{})),
                                         outside("readme.txt", "Thanks for downloading!")};
    const auto chooseFolder = [&](const char* folder) {
        list("lstFolders")->setCurrentItem(list("lstFolders")->findItems(QLatin1String(folder), Qt::MatchExactly)[0]);
    };
    // The folder chosen in the picker becomes the target for a drop.
    chooseFolder("/Downloads/Skins");

    answerList("cmdNo");
    drop(files);
    QTest::qWait(50);
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].rfind("maid.package | Skin | Downloads/Skins | Female Maid", 0), 0u) << listed[0];
    // A readme given with the skins is skipped, as one inside an archive is: no refusal.
    EXPECT_EQ(listed[1].rfind("readme.txt | Skipped |  | not a package", 0), 0u) << listed[1];
    // After No, the Skins folder is unchanged: only keep.txt and the older maid.
    EXPECT_EQ(test_support::entryNames(downloads() + "/Skins"), "keep.txt\nmaid.package\n");

    answerList("cmdYes");
    drop(files);
    QTest::qWait(50);
    // The older maid keeps its name; the newcomer gets one used nowhere below Downloads.
    EXPECT_EQ(test_support::entryNames(downloads() + "/Skins"), "keep.txt\nmaid (2).package\nmaid.package\n");
    EXPECT_EQ(test_support::readFile(olderMaid), skinPackage(older));
    // The picker stays on the chosen folder and selects the copy under its new name.
    EXPECT_EQ(current("lstFolders"), "/Downloads/Skins");
    EXPECT_EQ(current("lstFiles"), "maid (2).package");
    EXPECT_TRUE(scripted.messageTexts().empty());  // the list has told of the readme
}

TEST_F(AddSkinsTest, ArchiveDroppedLandsInAFolderOfItsNameAndIsShown)
{
    const std::string zip = dir.file("home/Cop Skins.zip");
    std::filesystem::create_directories(dir.file("home"));
    test_support::writeArchive(zip, test_support::ArchiveFormat::Zip,
                               {test_support::fileEntry("readme.txt", "Thanks!"),
                                test_support::fileEntry("Cops/cop.package", skinPackage(SkinSpec{})),
                                test_support::fileEntry("mesh.package", test_support::tinyPackage("a mesh"))});
    answerList("cmdYes");
    drop({zip});
    QTest::qWait(50);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], "Cop Skins.zip > readme.txt | Skipped |  | not a package (it does not begin with DBPF)");
    EXPECT_EQ(listed[1].rfind("Cop Skins.zip > Cops/cop.package | Skin | Downloads/Cop Skins | Female Maid", 0), 0u)
        << listed[1];
    // The non-skin package gets "No" and an empty last field, but it is still copied in.
    EXPECT_EQ(listed[2], "Cop Skins.zip > mesh.package | No | Downloads/Cop Skins | ");
    // The files land in a folder named after the archive without its extension. The readme is not
    // extracted, and the skin keeps its Cops subfolder.
    EXPECT_EQ(test_support::entryNames(downloads() + "/Cop Skins"), "Cops\nmesh.package\n");
    // The picker opens the skin's own subfolder, not the archive's top folder.
    EXPECT_EQ(current("lstFolders"), "/Downloads/Cop Skins/Cops");
    EXPECT_EQ(current("lstFiles"), "cop.package");
    EXPECT_TRUE(scripted.messageTexts().empty());
}

TEST_F(AddSkinsTest, ArchiveDroppedOnTheBuilderIsAddedAndItsFirstSkinChosen)
{
    installChain(0);
    const std::string zip = dir.file("home/Maids.tar.gz");
    std::filesystem::create_directories(dir.file("home"));
    test_support::writeArchive(zip, test_support::ArchiveFormat::TarGz,
                               {test_support::fileEntry("mesh.package", test_support::tinyPackage("a mesh")),
                                test_support::fileEntry("maid.package", skinPackage(SkinSpec{}))});
    // The builder gets the same scripted service, so its boxes are also answered by the test.
    app::builder::frmCreateNPCpackage builder(scripted);
    builder.show();
    answerList("cmdYes");
    drop(builder, {zip});
    QTest::qWait(50);
    EXPECT_EQ(listed.size(), 2u);
    // The mesh comes first in the archive but is not a skin, so maid.package is the first skin.
    // Its folder is Maids, from Maids.tar.gz with both extensions dropped.
    EXPECT_EQ(builder.findChild<QLineEdit*>(QStringLiteral("txtTexturePackage"))->text().toStdString(),
              downloads() + "/Maids/maid.package");
}

} // namespace
