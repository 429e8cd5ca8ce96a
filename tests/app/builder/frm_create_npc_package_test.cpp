// The builder window end to end: the strip's owner hook, a skin chosen in the
// picker, the resolution's boxes, the custom mesh search and a full save
// through the save-name dialog and the scripted message service.
#include "app/builder/frm_create_npc_package.hpp"

#include <filesystem>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/builder/builder_pictures.hpp"
#include "app/builder/frm_find_mesh.hpp"
#include "app/builder/frm_save_filename.hpp"
#include "app/builder/frm_skin_picker.hpp"
#include "app/builder/npc_selector.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/builder/picker_driver.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/builder/builder_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using app::builder::frmCreateNPCpackage;
using app::builder::frmSaveFilename;
using app::builder::frmSkinPicker;
using builder_test::skinPackage;
using builder_test::SkinSpec;
using platform::Answer;

// Each test gets a fresh builder window. It is wired to one ScriptedMessages object, which is both
// installed as the process-wide message service and handed to the window. Messages raised by the
// window and by anything else using the platform service therefore end up in the same record list
// the tests check.
class BuilderWindowTest : public builder_test::BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        platform::setMessageService(&scripted);
        window = std::make_unique<frmCreateNPCpackage>(scripted);
        // With the timer stopped, the info button's blinking only advances when a test calls
        // tmrSelect_Timer itself. Two such calls in the first test give a known picture after each
        // tick.
        window->findChild<QTimer*>(QStringLiteral("tmrSelect"))->stop();  // ticks are driven by hand
        window->show();
    }

    // Looks the line edit up by object name on every call, so it always reads the window's current
    // text; the name must match a child of the window.
    std::string box(const char* name) { return window->findChild<QLineEdit*>(QLatin1String(name))->text().toStdString(); }
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void pressStrip(int x)
    {
        // The press is at y = 50 and x picks the cell. Tests use 98 per cell plus 5, so 98 * 4 + 5
        // lands in the fifth visible cell (index 4), counted from the first visible one.
        QTest::mousePress(window->findChild<QWidget*>(QStringLiteral("picSelectNPC")), Qt::LeftButton, {}, QPoint(x, 50));
    }

    /// Opens the picker and selects file in folder, or cancels it when file is empty.
    void chooseSkin(const std::string& folder, const std::string& file)
    {
        // The handler is registered before the click that opens the picker, so it runs once the
        // picker is shown and drives it to a choice or a cancel.
        tests::whenShown<frmSkinPicker>([folder, file](frmSkinPicker& picker) {
            // An empty file name selects the cancel path; cancelledPickerLeavesTheWindowAsItWas
            // uses it with an empty folder too.
            if (file.empty()) {
                QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
                return;
            }
            tests::chooseInPicker(picker, QString::fromStdString(folder), QString::fromStdString(file));
            QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
        });
        click("cmdOpenSkinFile");
    }

    /// Clicks Save and types name + Enter into the save-name dialog.
    void saveAs(const std::string& name)
    {
        // Registered before Save is clicked, so the name dialog is filled in when it appears. The
        // dialog's character filter decides what actually ends up in the box.
        tests::whenShown<frmSaveFilename>([name](frmSaveFilename& dialog) {
            auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("txtFilename"));
            QTest::keyClicks(box, QString::fromStdString(name));
            // The picture is taken after the name is typed and before Enter closes the dialog.
            tests::screenshot(dialog, QStringLiteral("save_name"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        click("cmdSave");
    }

    void TearDown() override
    {
        // The window is destroyed before the base fixture's teardown runs, so it is gone before
        // the fixture's own cleanup.
        window.reset();
        BuilderTest::TearDown();
    }

    int storedPackages() const
    {
        int count = 0;
        // Counts .package files at any depth under programPath; each matching entry adds 1 through
        // the bool-to-int conversion.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(programPath))
            count += entry.path().extension() == ".package";
        return count;
    }

    // Declared before window, so it is constructed first and destroyed after it; the window is
    // built with a reference to it.
    tests::ScriptedMessages scripted;
    std::unique_ptr<frmCreateNPCpackage> window;
};

TEST_F(BuilderWindowTest, selectionShowsTheNpcsAgeAndItsNoteButton)
{
    // Before any click, the strip's selection is Female Maid, an adult with no note, so neither
    // the info nor the reload button shows.
    EXPECT_EQ(box("txtNPCname"), "Female Maid");
    EXPECT_EQ(box("txtAge"), "Adult");
    EXPECT_FALSE(button("cmdInfo")->isVisible());
    EXPECT_FALSE(button("cmdReload")->isVisible());
    tests::screenshot(*window, QStringLiteral("builder"));

    pressStrip(98 * 4 + 5);  // Female Handyman, an elder
    EXPECT_EQ(box("txtAge"), "Elder");
    // Each click moves the first visible cell one place right: after six clicks it is 6, so the
    // press on visible cell 6 selects NPC 12.
    for (int i = 0; i < 6; ++i)
        click("cmdScrollRight");
    pressStrip(98 * 6 + 5);  // cell 6 + first visible 6 = 12, Female Pizza Delivery, with a note
    EXPECT_EQ(box("txtNPCname"), "Female Pizza Delivery");
    ASSERT_TRUE(button("cmdInfo")->isVisible());
    // The button's picture alternates with the selection frame.
    auto face = [this] {
        // Both pictures are converted to the same premultiplied format, so the comparison looks at
        // pixels and not at how each image is stored.
        return button("cmdInfo")->icon().pixmap(button("cmdInfo")->iconSize()).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
    };
    // The slot is invoked by name on the selector, standing in for a timer tick. The first tick
    // shows the info picture and the second the plain one.
    QMetaObject::invokeMethod(&window->selector(), "tmrSelect_Timer");
    EXPECT_EQ(face(), app::builder::infoPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QMetaObject::invokeMethod(&window->selector(), "tmrSelect_Timer");
    EXPECT_EQ(face(), app::builder::noInfoPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    click("cmdInfo");
    // Clicking the note button raises exactly one Information message. Its text is
    // gfstrReplaceInfo for the selected NPC's number, 12.
    ASSERT_EQ(scripted.records().size(), 1u);
    EXPECT_EQ(scripted.records()[0].title, "NPC Specific Information");
    EXPECT_EQ(scripted.records()[0].text, gfstrReplaceInfo(12));
    EXPECT_EQ(scripted.records()[0].icon, platform::MessageIcon::Information);

    // Switching to the other set keeps the same strip cell but shows another NPC, Female Food
    // Service, an elder with no note, so the info button hides again.
    QTest::mouseClick(window->findChild<QAbstractButton*>(QStringLiteral("optSet1")), Qt::LeftButton);
    EXPECT_EQ(box("txtAge"), "Elder");  // Female Food Service
    EXPECT_FALSE(button("cmdInfo")->isVisible());
}

TEST_F(BuilderWindowTest, chosenSkinIsResolvedSavedAndInstalled)
{
    // installChain(0) makes the default chain's game packages available, so the default skin's
    // mesh and material are found and all boxes fill without any message.
    installChain(0);
    put(downloads() + "/maid.package", skinPackage(SkinSpec{}));

    chooseSkin("/Downloads", "maid.package");
    EXPECT_EQ(box("txtTexturePackage"), downloads() + "/maid.package");
    EXPECT_EQ(box("txtMeshType"), "Maxis Mesh - Sims 2");
    EXPECT_EQ(box("txtMeshName"), "afBodyMaid");
    EXPECT_EQ(box("txtTextureFile"), "maid_skin_txtr");
    EXPECT_EQ(window->fitText(), "The skin fits the Female Maid.");
    EXPECT_TRUE(scripted.records().empty());
    tests::screenshot(*window, QStringLiteral("builder_resolved"));

    // The queued Yes answers the question asked after the file is stored, about moving it into the
    // game now.
    scripted.queueAnswer(Answer::Yes);
    // The name dialog's filter drops the '*', so the stored file is mymaid.package in the save
    // path for NPC 0.
    saveAs("my*maid");
    const std::string stored = gfstrGetSavePath(0) + "/mymaid.package";
    const std::string installed = dataPath + "/SavedSims/" + gfstrGetFilename(0);
    EXPECT_TRUE(std::filesystem::is_regular_file(stored));
    // The copy in SavedSims, named by gfstrGetFilename(0), has the same bytes as the stored
    // package.
    EXPECT_EQ(test_support::readFile(installed), test_support::readFile(stored));
    EXPECT_EQ(scripted.questionTexts(), std::vector<std::string>{"Move this package file into the game now?"});
    EXPECT_EQ(scripted.messageTexts(),
              std::vector<std::string>{"New Female Maid moved into the game sucessfully."});
    // After a save all six skin boxes are emptied, so no skin stays chosen.
    for (const char* name : {"txtTexturePackage", "txtMeshPackage", "txtMeshName", "txtMeshType", "txtTextureFile",
                             "txtBUMPfile"})
        EXPECT_EQ(box(name), "") << name;
    EXPECT_EQ(window->fitText(), "") << "the saved skin is no longer chosen";
    // Nothing is resolved any more: Save cannot act, and says why.
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_EQ(button("cmdSave")->toolTip(), "Choose a skin whose mesh and material were found first.");
    // A click on a disabled button does nothing: the record count stays at two, the question and
    // the success message.
    click("cmdSave");
    EXPECT_EQ(scripted.records().size(), 2u);
    EXPECT_TRUE(traps.empty());
}

TEST_F(BuilderWindowTest, refusedSkinOrCancelledNameStoresNothing)
{
    installChain(0);
    SkinSpec male;
    // Outfit 8 and age 8 pass the picker, but gender 2 makes this skin male, so it does not fit
    // the selected Female Maid.
    male.properties = {builder_test::number("outfit", 8), builder_test::number("age", 8),
                       builder_test::number("gender", 2)};
    put(downloads() + "/male.package", skinPackage(male));

    chooseSkin("/Downloads", "male.package");
    // For a wrong-gender skin Save refuses with a message before any name dialog appears.
    click("cmdSave");  // Female Maid: wrong gender, no name asked
    EXPECT_EQ(scripted.messageTexts(),
              std::vector<std::string>{"The skin selected is not the appropriate gender for the selected NPC."});

    // 98 + 5 presses cell 1, Male Maid, which the male skin fits, so Save now opens the name
    // dialog.
    pressStrip(98 + 5);  // Male Maid
    // Closing the dialog by its frame cancels the name. Nothing is stored, no question is asked,
    // and the skin stays chosen with Save still enabled.
    tests::whenShown<frmSaveFilename>([](frmSaveFilename& dialog) { dialog.close(); });
    click("cmdSave");
    EXPECT_EQ(storedPackages(), 0);
    EXPECT_EQ(box("txtTexturePackage"), downloads() + "/male.package");  // a cancelled name keeps the skin
    EXPECT_TRUE(button("cmdSave")->isEnabled());
    EXPECT_TRUE(scripted.questionTexts().empty());
}

TEST_F(BuilderWindowTest, aHandedOverSkinPicksAnNpcItFitsAndTheWindowSaysWhetherItFits)
{
    installChain(0);
    // Builds a skin package in Downloads with outfit 8 and the given age and gender properties,
    // and returns its path.
    const auto skin = [this](const char* name, std::uint32_t age, std::uint32_t gender) {
        SkinSpec made;
        made.properties = {builder_test::number("outfit", 8), builder_test::number("age", age),
                           builder_test::number("gender", gender)};
        return put(downloads() + "/" + name + ".package", skinPackage(made));
    };
    const struct {
        std::string path;
        const char* npc;  // chosen after the skin, from Female Maid
        const char* age;
        const char* says;
    } cases[] = {
        {skin("female", 8, 1), "Female Maid", "Adult", "The skin fits the Female Maid."},
        {skin("male", 8, 2), "Male Maid", "Adult", "The skin fits the Male Maid."},
        {skin("teen", 4, 1), nullptr, "Teen", "The skin fits the "},  // scrolled to, past the visible cells
        {skin("toddler", 1, 1), "Female Maid", "Adult", "The skin fits none of the NPCs of the Original Game (for toddlers)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts again from slot 0, Female Maid, because a previous case may have moved
        // the selection.
        window->selector().chooseSlot(0);
        // Handing a path straight to chooseSkin lets the window move the selection. With gender 2
        // it picks Male Maid; with age 4 a teen further along the strip; with age 1 no NPC fits
        // and Female Maid stays.
        window->chooseSkin(c.path);
        if (c.npc) {
            EXPECT_EQ(box("txtNPCname"), c.npc);
        }
        EXPECT_EQ(box("txtAge"), c.age);
        // rfind with position 0 only matches at the start, so this is a prefix check. The teen
        // case gives only the prefix because the NPC chosen is not named.
        EXPECT_EQ(window->fitText().toStdString().rfind(c.says, 0), 0u) << window->fitText().toStdString();
    }

    // Chosen in the picker, the skin stays with the NPC chosen; the window
    // says it does not fit, the strip marks the NPCs it does fit, and the 3D
    // preview asks before showing it on a body Save would refuse.
    window->selector().chooseSlot(0);
    // A skin chosen in the picker leaves the selected NPC in place, unlike a handed-over skin.
    // Female Maid stays, with the not-fit text.
    chooseSkin("/Downloads", "male.package");
    EXPECT_EQ(box("txtNPCname"), "Female Maid");
    EXPECT_EQ(window->fitText().toStdString(),
              "The skin does not fit the Female Maid (for male Sims): Save will refuse it for this NPC.");
    const QImage strip = window->selector().stripImage();
    const auto marked = [&strip](int cell) {
        // Samples one pixel in each cell, 49 pixels from the cell's left edge and 6 above the
        // strip's bottom. For cell 3 that is x = 3 * kCellWidth + 49. The cell counts as marked
        // when the pixel is the mark green.
        return strip.pixelColor(cell * app::builder::NpcSelector::kCellWidth + 49,
                                app::builder::NpcSelector::kCellHeight - 6) == QColor(0x20, 0xA0, 0x20);
    };
    EXPECT_FALSE(marked(0));  // Female Maid
    EXPECT_TRUE(marked(1));   // Male Maid
    EXPECT_FALSE(marked(2));  // Female Gardener
    EXPECT_TRUE(marked(3));   // Male Gardener
    // The No answer declines the preview question, so no preview window opens; only the question's
    // wording is checked.
    scripted.queueAnswer(Answer::No);
    click("cmd3DPreview");
    ASSERT_EQ(scripted.questionTexts().size(), 1u);
    EXPECT_NE(scripted.questionTexts()[0].find("does not fit the Female Maid (for male Sims)"), std::string::npos);
    EXPECT_TRUE(traps.empty());
}

TEST_F(BuilderWindowTest, missingMeshOffersReloadWhichFindsANewlyAddedCustomMesh)
{
    // No installChain here, so no game package holds the skin's shape and the mesh cannot be
    // found.
    put(downloads() + "/maid.package", skinPackage(SkinSpec{}));  // no game package has the shape

    chooseSkin("/Downloads", "maid.package");
    EXPECT_EQ(scripted.messageTexts(), std::vector<std::string>{"The mesh package for the selected skin was not found.\n"});
    EXPECT_EQ(box("txtMeshPackage"), "*** ERROR MESH NOT FOUND ***");
    EXPECT_TRUE(button("cmdReload")->isVisible());
    // With the mesh missing Save has nothing to act on and raises no further message: the count
    // stays at the one about the missing mesh.
    click("cmdSave");  // nothing to save
    EXPECT_EQ(scripted.records().size(), 1u);

    // The custom mesh package carries the default chain's shape key and geometry named cmBody, so
    // Reload's search under Downloads can match it.
    const std::string mesh = put(downloads() + "/Meshes/custom.package",
                                 builder_test::customMeshPackage(builder_test::defaultChain().shape,
                                                                 {core::resources::writeGeometryData("cmBody", "g")}));
    // Reload finds the new package and fills the mesh boxes as a user-made mesh, without adding a
    // message.
    click("cmdReload");
    EXPECT_EQ(box("txtMeshPackage"), mesh);
    EXPECT_EQ(box("txtMeshType"), "User Made Custom Mesh");
    EXPECT_EQ(box("txtMeshName"), "cmBody");
    EXPECT_EQ(scripted.records().size(), 1u);
}

TEST_F(BuilderWindowTest, cancelledPickerLeavesTheWindowAsItWas)
{
    chooseSkin("", "");
    EXPECT_EQ(box("txtTexturePackage"), "");
    EXPECT_TRUE(scripted.records().empty());
}

} // namespace
