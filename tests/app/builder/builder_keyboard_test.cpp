// The builder's windows with the keyboard alone, and what they tell a screen
// reader (Qt's accessibility interface).
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/builder/frm_save_filename.hpp"
#include "app/builder/frm_skin_picker.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/window_focus.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace {

using app::builder::frmSaveFilename;
using app::builder::frmSkinPicker;
using tests::activate;
using tests::focusName;

// Tab goes to whichever widget holds focus at that moment, so each press moves on from where the
// last one left focus.
void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

// This gives the name a screen reader would announce. "(none)" marks a widget with no
// accessibility interface, so that case fails differently from an empty name.
std::string accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).toStdString() : std::string("(none)");
}

// A missing child records a non-fatal failure naming it but still returns null, so the calling
// test keeps running.
template <class T>
T* child(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

using BuilderKeyboard = builder_test::BuilderTest;

TEST_F(BuilderKeyboard, tabStartsAtTheFirstControlAndNeverStopsOnTheFocusSink)
{
    frmCreateNPCpackage builder(messages);
    activate(builder);
    EXPECT_EQ(focusName(), "optSet0");  // the first control, not the sink
    QStringList visited;
    // The loop stops once Tab returns to an already visited control, which means the cycle is
    // closed. It also stops after 30 presses, so a cycle that never repeats cannot hang the test.
    for (int i = 0; i < 30 && !visited.contains(focusName()); ++i) {
        visited << focusName();
        tab();
    }
    EXPECT_FALSE(visited.contains("cmdFocus"));
    EXPECT_TRUE(visited.contains("picSelectNPC"));
    EXPECT_TRUE(visited.contains("cmdCancel"));
    // Disabled buttons must be skipped by the Tab order, which is why these two are never visited.
    EXPECT_FALSE(visited.contains("cmdSave")) << "disabled until a skin is resolved";
    EXPECT_FALSE(visited.contains("cmdOpenTexture")) << "disabled";

    // Enter on a focused button presses it.
    child<QPushButton>(builder, "cmdCancel")->setFocus();
    // Return on a focused push button clicks it, and Cancel hides the builder.
    QTest::keyClick(child<QPushButton>(builder, "cmdCancel"), Qt::Key_Return);
    EXPECT_FALSE(builder.isVisible());
}

TEST_F(BuilderKeyboard, buttonsWithoutAnActionAreDisabledAndEveryBoxIsNamed)
{
    frmCreateNPCpackage builder(messages);
    builder.show();
    EXPECT_FALSE(child<QPushButton>(builder, "cmdOpenTexture")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(builder, "cmdOpenMeshFile")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(builder, "cmdOpenSkinFile")->isEnabled());
    // The inert ones promise no action they do not take.
    for (const char* inert : {"cmdOpenTexture", "cmdOpenMeshFile"}) {
        const QString tip = child<QPushButton>(builder, inert)->toolTip();
        EXPECT_FALSE(tip.startsWith(QStringLiteral("Choose"))) << inert;
        EXPECT_TRUE(tip.contains(QStringLiteral("found from the chosen skin"))) << inert;
    }

    // Each pair is an object name and the accessible name expected for that box, which is the text
    // of the box's label.
    const std::pair<const char*, const char*> boxes[] = {
        {"txtNPCname", "Selected NPC"},           {"txtAge", "NPC's Age"},
        {"txtTexturePackage", "Selected Skin Package File"}, {"txtMeshPackage", "Mesh Package File"},
        {"txtMeshName", "Mesh Name"},             {"txtMeshType", "Mesh Type"},
        {"txtTextureFile", "Texture Name"},       {"txtBUMPfile", "Bump Map Name"},
    };
    for (const auto& [name, label] : boxes)
        EXPECT_EQ(accessibleName(child<QLineEdit>(builder, name)), label) << name;
    auto* info = child<QPushButton>(builder, "cmdInfo");
    EXPECT_EQ(accessibleName(info), "NPC Specific Information");
    EXPECT_EQ(info->toolTip(), "NPC Specific Information");
    // For these buttons only a non-empty name and tooltip are required; the exact wording is not
    // pinned.
    for (const char* button : {"cmdOpenSkinFile", "cmdScrollLeft", "cmdScrollRight"}) {
        EXPECT_NE(accessibleName(child<QPushButton>(builder, button)), "") << button;
        EXPECT_NE(child<QPushButton>(builder, button)->toolTip(), "") << button;
    }
    EXPECT_EQ(accessibleName(child<QWidget>(builder, "picSelectNPC")), "NPC pictures");
}

TEST_F(BuilderKeyboard, theBuilderKeepsItsSizeWhenTheInfoButtonAppears)
{
    frmCreateNPCpackage builder(messages);
    builder.show();
    const QSize before = builder.size();
    auto* info = child<QPushButton>(builder, "cmdInfo");
    ASSERT_FALSE(info->isVisible());
    // End goes to the last NPC, then Left steps back up to 30 times until the info button appears.
    // The assertion fails if none of those NPCs shows it.
    QTest::keyClick(child<QWidget>(builder, "picSelectNPC"), Qt::Key_End);  // then left to an NPC with a note
    for (int i = 0; i < 30 && !info->isVisible(); ++i)
        QTest::keyClick(child<QWidget>(builder, "picSelectNPC"), Qt::Key_Left);
    ASSERT_TRUE(info->isVisible());
    // Pending events are processed so any layout change caused by showing the button has happened
    // before the sizes are compared.
    QApplication::processEvents();
    EXPECT_EQ(builder.size(), before);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(builder.minimumSize(), builder.maximumSize()) << "a fixed dialog";
}

TEST_F(BuilderKeyboard, saveNameDialogTakesEscapeTabAndEnterOnItsButtons)
{
    const std::string folder = dir.file("store");
    // The store folder is given one file, which is not a package, before any dialog is pointed at
    // it.
    put(folder + "/keep.txt", "");
    // A dialog with "maid" typed into its name box.
    const auto openWithName = [&folder] {
        auto dialog = std::make_unique<frmSaveFilename>();
        dialog->setSavePath(folder);
        activate(*dialog);
        QTest::keyClicks(child<QLineEdit>(*dialog, "txtFilename"), QStringLiteral("maid"));
        return dialog;
    };
    {
        const auto dialog = openWithName();
        auto* name = child<QLineEdit>(*dialog, "txtFilename");
        QTest::keyClick(name, Qt::Key_Tab);
        EXPECT_EQ(focusName(), "cmdOK");
        EXPECT_EQ(name->text(), "maid");
        name->setFocus();
        // Escape from the name box rejects the dialog and leaves saveFilename empty even though
        // text was typed.
        QTest::keyClick(name, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(dialog->saveFilename(), "");
    }
    struct Case {
        const char* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDialog::DialogCode result;
        std::string saved;
    };
    // Keypad Enter (Key_Enter with KeypadModifier) on a focused OK accepts with folder + "/maid",
    // with no extension added. Return on a focused Cancel rejects with an empty name. Together
    // these show a focused button takes both keys.
    for (const Case& c : {Case{"cmdOK", Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted, folder + "/maid"},
                          Case{"cmdCancel", Qt::Key_Return, Qt::NoModifier, QDialog::Rejected, ""}}) {
        SCOPED_TRACE(c.button);
        const auto dialog = openWithName();
        auto* button = child<QPushButton>(*dialog, c.button);
        button->setFocus();
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(dialog->result(), c.result);
        EXPECT_EQ(dialog->saveFilename(), c.saved);
        // The accessible names are checked after the dialog has closed in each case.
        EXPECT_EQ(accessibleName(child<QLineEdit>(*dialog, "txtFilename")), "Name For This Replacement Package");
        EXPECT_EQ(accessibleName(child<QListWidget>(*dialog, "lstFiles")), "Existing Package Files For This NPC");
    }
}

class PickerKeyboard : public builder_test::BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // A skin built from a default SkinSpec is written to the downloads folder as maid.package,
        // so the picker's file list has one known row.
        put(downloads() + "/maid.package", builder_test::skinPackage(builder_test::SkinSpec{}));
    }
};

TEST_F(PickerKeyboard, enterOrADoubleClickOnAFileSelectsIt)
{
    {
        frmSkinPicker picker;
        activate(picker);
        EXPECT_EQ(focusName(), "lstFolders");  // the first control
        tab();
        EXPECT_EQ(focusName(), "lstFiles");
        // Return on the list's current first row accepts the picker with the file's full path.
        QTest::keyClick(child<QListWidget>(picker, "lstFiles"), Qt::Key_Return);  // on the focused first row
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.selectedFileName(), downloads() + "/maid.package");
    }
    {
        frmSkinPicker picker;
        activate(picker);
        auto* files = child<QListWidget>(picker, "lstFiles");
        // The row's rectangle is in viewport coordinates, so the click and the double-click go to
        // the viewport at its centre. The click selects the row and the double-click accepts it.
        const QPoint row = files->visualItemRect(files->item(0)).center();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, row);
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.selectedFileName(), downloads() + "/maid.package");
    }
    EXPECT_TRUE(traps.empty()) << traps.front();
}

TEST_F(PickerKeyboard, detailBoxesAndListsAreNamedByTheirLabels)
{
    frmSkinPicker picker;
    picker.show();
    // The expected names include the labels' trailing colons, since each is taken from its visible
    // label.
    const std::pair<QWidget*, const char*> named[] = {
        {child<QLineEdit>(picker, "txtBodyStyle"), "Mesh Type:"},
        {child<QLineEdit>(picker, "txtAge"), "Age:"},
        {child<QLineEdit>(picker, "txtGender"), "Gender:"},
        {child<QListWidget>(picker, "lstFolders"), "Selected Folder:"},
        {child<QListWidget>(picker, "lstFiles"), "Files In The Selected Folder:"},
        {child<QWidget>(picker, "picPreview"), "Preview"},
    };
    for (const auto& [widget, label] : named)
        EXPECT_EQ(accessibleName(widget), label);
}

} // namespace
