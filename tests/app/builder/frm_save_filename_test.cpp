// The save-name dialog: its list of stored replacements, the typed-character
// filter, Enter, and the ways of closing it.
#include "app/builder/frm_save_filename.hpp"

#include <filesystem>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/package/identifiers.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using app::builder::frmSaveFilename;
using test_support::PackageBuilder;

// Each test gets a fresh temp folder and a dialog pointed at it; `open` shows the dialog, which
// then lists what is stored there.
class SaveFilenameTest : public ::testing::Test {
protected:
    SaveFilenameTest()
    {
        // Type ids are loaded before the dialog is pointed at the folder and before any package is
        // read.
        gsLoadTypeIDs();
        dialog.setSavePath(folder.path());
    }

    void open() { dialog.show(); }
    QLineEdit* nameBox() { return dialog.findChild<QLineEdit*>(QStringLiteral("txtFilename")); }
    QListWidget* list() { return dialog.findChild<QListWidget*>(QStringLiteral("lstFiles")); }
    std::string typed() { return nameBox()->text().toStdString(); }

    // Declared before the dialog, so the folder exists first and is removed only after the dialog
    // is gone.
    test_support::TempDir folder;
    frmSaveFilename dialog;
};

// A stored replacement: mesh data, material and the replacement record.
PackageBuilder replacement()
{
    // The third entry, the replacement record, is what the listing looks for; the foreign package
    // below has the same first two entries without it and is not listed.
    return PackageBuilder()
        .add("AC4F8687", "1C0532FA", "FF162BF9", "3EA92511", "mesh")
        .add("49596978", "1C0532FA", "FFEDF30B", "51FB5DBE", "material")
        .add("EBFEE342", "FFFFFFFF", "00000001", "00000000", "record");
}

TEST_F(SaveFilenameTest, listsOnlyStoredReplacementsAndAListedNameIsReturnedUnchanged)
{
    replacement().writeTo(folder.file("first maid.package"));
    // A package in a subfolder is listed too, by its file name alone, without the folder.
    std::filesystem::create_directory(folder.file("older"));
    replacement().writeTo(folder.file("older/second.package"));
    PackageBuilder()  // no replacement record
        .add("AC4F8687", "1C0532FA", "FF162BF9", "3EA92511", "mesh")
        .add("49596978", "1C0532FA", "FFEDF30B", "51FB5DBE", "material")
        .writeTo(folder.file("foreign.package"));
    open();

    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->item(0)->text().toStdString(), "first maid.package");
    EXPECT_EQ(list()->item(1)->text().toStdString(), "second.package");

    // Choosing a row copies its name into the box unchanged, with extension and space. OK then
    // returns it joined to the save folder.
    list()->setCurrentRow(0);
    EXPECT_EQ(typed(), "first maid.package");
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.saveFilename(), folder.path() + "/first maid.package");
}

TEST_F(SaveFilenameTest, typingKeepsOnlyNameCharactersAndEnterIsOk)
{
    open();
    EXPECT_EQ(list()->count(), 0);
    // '*', '?', '/', '\\' and ':' are dropped as they are typed, leaving "mymaid".
    QTest::keyClicks(nameBox(), QStringLiteral("my*maid?/\\:"));
    EXPECT_EQ(typed(), "mymaid");
    // Space, parentheses, underscore, hyphen and dot are kept; Backspace then removes the final
    // "c".
    QTest::keyClicks(nameBox(), QStringLiteral(" (2)_a-b.c"));
    QTest::keyClick(nameBox(), Qt::Key_Backspace);
    EXPECT_EQ(typed(), "mymaid (2)_a-b.");
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClick(nameBox(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // No extension is added: the returned path ends in the name exactly as typed.
    EXPECT_EQ(dialog.saveFilename(), folder.path() + "/mymaid (2)_a-b.");
}

TEST_F(SaveFilenameTest, okWithAnEmptyNameKeepsTheDialogOpen)
{
    open();
    // Enter and OK with an empty name both leave the dialog open, and no file name is set.
    QTest::keyClick(nameBox(), Qt::Key_Return);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.saveFilename(), "");
}

TEST_F(SaveFilenameTest, cancelAndClosingByTheFrameBothGiveEmptyTextAfterAnEarlierOk)
{
    // Both ways of closing are run on the same dialog, after an accepted name each time, so a
    // rejected reopening must clear the earlier name.
    for (const bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame ? "frame" : "Cancel");
        open();
        nameBox()->setText(QStringLiteral("earlier"));
        QTest::keyClick(nameBox(), Qt::Key_Return);
        ASSERT_EQ(dialog.saveFilename(), folder.path() + "/earlier");

        open();  // the same dialog used again
        QTest::keyClicks(nameBox(), QStringLiteral("again"));
        if (byFrame)
            dialog.close();
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.saveFilename(), "");
    }
}

} // namespace
