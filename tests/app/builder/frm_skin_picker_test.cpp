// The skin picker window over a small user folder made in code, and a
// folder's files shown before the box about its damaged packages.
#include "app/builder/frm_skin_picker.hpp"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/builder_pictures.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace {

using app::builder::frmSkinPicker;
using builder_test::number;
using builder_test::skinPackage;
using builder_test::SkinSpec;

// A fresh picker is made by `open`, after the test has written its packages. Helpers look up its
// lists and boxes by object name and set the current row, which drives the picker.
class SkinPickerWindowTest : public builder_test::BuilderTest {
protected:
    QListWidget* list(const char* name) { return picker->findChild<QListWidget*>(QLatin1String(name)); }
    std::string box(const char* name) { return picker->findChild<QLineEdit*>(QLatin1String(name))->text().toStdString(); }
    std::vector<std::string> rows(const char* name)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list(name)->count(); ++i)
            texts.push_back(list(name)->item(i)->text().toStdString());
        return texts;
    }
    void chooseFolder(const std::string& folder)
    {
        // Requires exactly one row matching the folder. A fatal assertion in a helper only returns
        // from the helper, so the test goes on after a failure here.
        const auto found = list("lstFolders")->findItems(QString::fromStdString(folder), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << folder;
        list("lstFolders")->setCurrentItem(found.front());
    }
    void chooseFile(const std::string& name)
    {
        const auto found = list("lstFiles")->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        list("lstFiles")->setCurrentItem(found.front());
    }
    void select() { QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton); }
    // The pixel at the centre of the preview image, which the checks below show to be at least 512
    // by 512.
    QRgb previewPixel() { return picker->previewImage().pixel(256, 256); }

    void open()
    {
        // Each call builds a new picker, so every case starts from a fresh listing and state.
        picker = std::make_unique<frmSkinPicker>();
        picker->show();
    }
    std::unique_ptr<frmSkinPicker> picker;
};

SkinSpec withProperties(std::vector<core::resources::PropertySpec> properties)
{
    SkinSpec recipe;
    recipe.properties = std::move(properties);
    return recipe;
}

TEST_F(SkinPickerWindowTest, listsFoldersBreadthFirstAndOnlyQualifyingPackages)
{
    put(downloads() + "/Skins/Work/maid.package", skinPackage(SkinSpec{}));
    SkinSpec objectLike;
    // A package marked as not a skin resource is left out of the file list, as is the .txt file
    // beside it.
    objectLike.notSkinResource = true;
    put(downloads() + "/Skins/Work/object.package", skinPackage(objectLike));
    put(downloads() + "/Skins/Work/notes.txt", "not a package");
    // The empty text file makes SavedSims/Outfits exist, so that folder is listed though it holds
    // no package.
    put(dataPath + "/SavedSims/Outfits/keep.txt", "");
    open();

    // Breadth-first: both roots, then their direct subfolders, then the level below.
    EXPECT_EQ(rows("lstFolders"),
              (std::vector<std::string>{"/Downloads", "/SavedSims", "/Downloads/Skins", "/SavedSims/Outfits",
                                        "/Downloads/Skins/Work"}));
    chooseFolder("/Downloads/Skins/Work");
    EXPECT_EQ(rows("lstFiles"), std::vector<std::string>{"maid.package"});

    // A folder without skins shows one empty row; choosing it and Select do nothing.
    chooseFolder("/Downloads");
    // A folder without skins gives one empty row, not zero rows.
    EXPECT_EQ(rows("lstFiles"), std::vector<std::string>{""});
    list("lstFiles")->setCurrentRow(0);
    select();
    EXPECT_TRUE(picker->isVisible());
    // messages is the fixture's own record; nothing was shown while the empty row was selected.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(traps.empty());
}

TEST_F(SkinPickerWindowTest, previewsTheTextureAndShowsTheDetails)
{
    SkinSpec raw;
    // The first texture has the format the bump-only package below uses, which is not previewed,
    // so the grey preview comes from the second texture.
    raw.textures = {{"bump only", 6}, {"raw", 1}};
    // These values show as "Adult and Young Adult" for age 72 and "Not Decoded: 3" for gender 3.
    raw.properties = {number("outfit", 8), number("age", 72), number("gender", 3)};
    put(downloads() + "/raw.package", skinPackage(raw));
    SkinSpec bumpOnly;
    bumpOnly.textures = {{"bump", 6}};
    bumpOnly.properties = {};
    put(downloads() + "/zz bump.package", skinPackage(bumpOnly));
    open();
    chooseFolder("/Downloads");

    chooseFile("raw.package");
    EXPECT_EQ(previewPixel(), qRgb(0x7f, 0x7f, 0x7f));  // the 4 x 4 grey texture, stretched
    // The far corner is grey as well: the 4 x 4 texture is stretched over the whole 512 x 512
    // preview.
    EXPECT_EQ(picker->previewImage().pixel(511, 511), qRgb(0x7f, 0x7f, 0x7f));
    EXPECT_EQ(box("txtBodyStyle"), "Full Body Mesh");
    EXPECT_EQ(box("txtAge"), "Adult and Young Adult");
    EXPECT_EQ(box("txtGender"), "Not Decoded: 3");
    tests::screenshot(*picker, QStringLiteral("skin_picker"));

    // No texture of a previewable format: the no-preview picture; an empty
    // property set leaves the boxes as they were.
    chooseFile("zz bump.package");
    // The expected picture is the no-preview picture scaled to 512 x 512 and converted to RGB32,
    // the same size and format as the preview.
    const QImage expected = app::builder::noPreviewPicture().scaled(512, 512).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(previewPixel(), expected.pixel(256, 256));
    // An empty property set changes no box, so the gender box keeps the previous file's text.
    EXPECT_EQ(box("txtGender"), "Not Decoded: 3");
}

TEST_F(SkinPickerWindowTest, selectRefusesSkinsThatAreNotFullBodyOrNotAdult)
{
    struct Case {
        const char* name;
        std::vector<core::resources::PropertySpec> properties;
        const char* refusal;  // nullptr: accepted
    };
    const std::string fullBody = "Invalid Skin File Selected: The skin file selected is not a full body skin and it "
                                 "can not be used in an NPC replacement package.";
    const std::string adult = "Invalid Skin File Selected: The skin file selected is not an adult skin and it can "
                              "not be used in an NPC replacement package.";
    // Outfit 4 is refused as not full body, age 2 and a missing age as not adult. Age 4 is
    // accepted, and so is a skin whose age is given twice, 1 and then 72.
    const std::vector<Case> cases = {
        {"top.package", {number("outfit", 4), number("age", 8)}, fullBody.c_str()},
        {"child.package", {number("outfit", 8), number("age", 2)}, adult.c_str()},
        {"ageless.package", {number("outfit", 8)}, adult.c_str()},
        {"teen.package", {number("outfit", 8), number("age", 4)}, nullptr},
        {"young.package", {number("age", 1), number("outfit", 8), number("age", 72)}, nullptr},
    };
    for (const Case& c : cases)
        put(downloads() + "/" + c.name, skinPackage(withProperties(c.properties)));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so each case sees only its own refusal.
        messages.shown.clear();
        // A new picker per case, because an accepted selection closes the previous one.
        open();
        chooseFolder("/Downloads");
        chooseFile(c.name);
        select();
        if (c.refusal) {
            EXPECT_EQ(messages.shown, std::vector<std::string>{c.refusal});
            EXPECT_TRUE(picker->isVisible());
            // A refused skin leaves the picker open with no file name chosen.
            EXPECT_EQ(picker->selectedFileName(), "");
        } else {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_FALSE(picker->isVisible());
            EXPECT_EQ(picker->result(), QDialog::Accepted);
            EXPECT_EQ(picker->selectedFileName(), downloads() + "/" + c.name);
        }
    }
}

TEST_F(SkinPickerWindowTest, aFoldersFilesAreShownBeforeTheBoxAboutItsDamagedPackages)
{
    put(downloads() + "/Old/maid.package", skinPackage(SkinSpec{}));
    put(downloads() + "/New/butler.package", skinPackage(SkinSpec{}));
    // Cut to its first 300 bytes, this package cannot be read as a whole, which makes the folder
    // report a damaged package.
    put(downloads() + "/New/broken.package", skinPackage(SkinSpec{}).substr(0, 300));
    tests::ScriptedMessages scripted;
    // The scripted service replaces the fixture's for this test and is put back at the end, so the
    // global service no longer points at this local object once the test returns.
    platform::setMessageService(&scripted);
    open();
    chooseFolder("/Downloads/Old");
    ASSERT_EQ(rows("lstFiles"), std::vector<std::string>{"maid.package"});

    std::vector<std::string> filesShown;
    // The callback copies the file list at the moment the box is shown. Getting butler.package
    // alone proves the list was filled before the message and leaves the damaged package out.
    scripted.onMessage([&](const tests::ScriptedMessages::Record&) { filesShown = rows("lstFiles"); });
    chooseFolder("/Downloads/New");
    ASSERT_EQ(scripted.records().size(), 1u);
    EXPECT_EQ(scripted.records()[0].title, "Damaged Packages");
    EXPECT_EQ(filesShown, std::vector<std::string>{"butler.package"});
    platform::setMessageService(&messages);
    EXPECT_TRUE(traps.empty());
}

} // namespace
