// The manage window on stored and installed packages made in code: the
// entries shown, Install with its questions, Remove, Delete, the viewers and
// a corrupt installed package, shown before the box about it.
#include <filesystem>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/manage/frm_manage.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/app/manage/manage_window_fixture.hpp"
#include "tests/app/window_focus.hpp"

namespace {

using platform::Answer;

// Everything comes from the window fixture: stored and installed packages, scripted boxes,
// recorded viewer calls and the click helpers.
class FrmManageTest : public manage_test::ManageWindowTest {};

TEST_F(FrmManageTest, InstallSwitchRemoveAndDeleteRefreshWhatIsShown)
{
    // This stores a package for NPC 0, named as shown and referring to the given skin.
    storePackage(0, "blue maid.package", "DemoMaid.package");
    storePackage(0, "vest maid.package", "Vest.package");
    frmManage window(scripted);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Manage NPC Replacement Packages");
    EXPECT_EQ(window.selector().npcCode(), 0);
    EXPECT_EQ(entries(window, "lstSavedPackages"), (std::vector<std::string>{"blue maid.package", "vest maid.package"}));
    EXPECT_EQ(text(window, "txtSavedFilename"), "(No replacement package currently installed.)");

    // No entry selected: the four buttons of the stored list say to choose
    // one and do nothing else; View of the installed one is disabled.
    for (const char* name : {"cmdInstall", "cmdDeleteSaved", "cmdViewSaved", "cmdPackageDetails", "cmdViewCurrent"})
        click(window, name);
    EXPECT_EQ(scripted.messageTexts(), std::vector<std::string>(4, "Choose a stored package in the list first."));
    EXPECT_TRUE(scripted.questionTexts().empty());
    EXPECT_TRUE(viewed.empty());
    // Nothing was deleted by those clicks.
    EXPECT_EQ(entries(window, "lstSavedPackages").size(), 2u);
    // Clearing here means the later questionTexts check sees only the installs' questions.
    scripted.clear();

    selectRow(window, "lstSavedPackages", 0);
    // A single Yes is enough while nothing is installed yet.
    scripted.queueAnswer(Answer::Yes);
    click(window, "cmdInstall");
    EXPECT_EQ(text(window, "txtSavedFilename"), "blue maid.package");
    EXPECT_EQ(text(window, "txtSkinPackage"), "DemoMaid.package");
    tests::screenshot(window, QStringLiteral("frmManage"));

    selectRow(window, "lstSavedPackages", 1);
    scripted.queueAnswer(Answer::Yes);
    // The second install asks one more question, whether to overwrite the installed package. So
    // two Yes answers are queued, and the last question asked is checked below.
    scripted.queueAnswer(Answer::Yes);
    click(window, "cmdInstall");
    EXPECT_EQ(text(window, "txtSavedFilename"), "vest maid.package");
    EXPECT_EQ(scripted.questionTexts().back(),
              "A replacement package for this NPC already exists, overwrite it with the new one?");

    selectRow(window, "lstSavedPackages", 1);
    click(window, "cmdViewSaved");
    click(window, "cmdPackageDetails");
    click(window, "cmdViewCurrent");
    const std::string stored = gfstrGetSavePath(0) + "/vest maid.package";
    // The fixture's viewers record paths instead of opening windows. The two stored-package
    // viewers get the stored file's path, and View Current gets the installed path.
    EXPECT_EQ(viewed, (std::vector<std::string>{"view " + stored, "details " + stored, "view " + installed(0)}));

    scripted.queueAnswer(Answer::Yes);
    click(window, "cmdDeleteCurrent");
    EXPECT_EQ(text(window, "txtSavedFilename"), "(No replacement package currently installed.)");
    EXPECT_EQ(text(window, "txtSkinPackage"), "");
    // Removing the installed package deletes its file.
    EXPECT_FALSE(std::filesystem::exists(installed(0)));

    selectRow(window, "lstSavedPackages", 0);
    scripted.queueAnswer(Answer::Yes);
    click(window, "cmdDeleteSaved");
    // Deleting row 0 leaves only the second stored package.
    EXPECT_EQ(entries(window, "lstSavedPackages"), std::vector<std::string>{"vest maid.package"});
    // No error reached the trap during all of the above.
    EXPECT_TRUE(trap.empty());
}

TEST_F(FrmManageTest, PictureButtonsAreTabStopsBeforeARowIsChosenAndSayWhyWhenDisabled)
{
    storePackage(0, "blue maid.package", "DemoMaid.package");
    frmManage window(scripted);
    ASSERT_NO_FATAL_FAILURE(tests::activate(window));
    QStringList visited;
    // The walk is capped at 40 presses and stops when a name repeats.
    for (int i = 0; i < 40 && !visited.contains(tests::focusName()); ++i) {
        visited << tests::focusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const char* name : {"cmdInstall", "cmdDeleteSaved", "cmdViewSaved", "cmdPackageDetails"})
        EXPECT_TRUE(visited.contains(QLatin1String(name))) << name;

    pressCell(window.selector(), 1);  // the Male Maid has no stored package
    auto* install = window.findChild<QPushButton*>(QStringLiteral("cmdInstall"));
    EXPECT_FALSE(install->isEnabled());
    // The disabled button's tooltip gives the reason, and it goes back to the plain text once an
    // NPC with stored packages is chosen.
    EXPECT_EQ(install->toolTip(), "Install Seleted Package (this NPC has no stored packages)");
    pressCell(window.selector(), 0);
    EXPECT_TRUE(install->isEnabled());
    EXPECT_EQ(install->toolTip(), "Install Seleted Package");
}

TEST_F(FrmManageTest, ACorruptInstalledPackageIsShownAsSuchAndCanBeRemoved)
{
    // "truncated" is not a readable package, so it is the corrupt installed package for NPC 201.
    test_support::writeFile(installed(201), "truncated");
    frmManage window(scripted);
    window.show();
    // optSet2 chooses the set where cell 0 is NPC 200 and cell 1 is NPC 201.
    window.findChild<QAbstractButton*>(QStringLiteral("optSet2"))->click();
    pressCell(window.selector(), 1);
    EXPECT_EQ(window.selector().npcCode(), 201);
    EXPECT_EQ(text(window, "txtSavedFilename"), "*** PACKAGE CORRUPT ***");
    EXPECT_EQ(scripted.messageTexts(), std::vector<std::string>{"Package file corrupt!!!"});
    // The corrupt box is titled ERROR.
    EXPECT_EQ(scripted.records().back().title, "ERROR");

    scripted.queueAnswer(Answer::Yes);
    click(window, "cmdDeleteCurrent");
    EXPECT_FALSE(std::filesystem::exists(installed(201)));
    EXPECT_EQ(text(window, "txtSavedFilename"), "(No replacement package currently installed.)");
    EXPECT_TRUE(trap.empty());
}

TEST_F(FrmManageTest, ACorruptPackageIsToldOncePerOpeningNamingTheFile)
{
    // The Female Maid's data is read before and on the first selection.
    test_support::writeFile(installed(0), "truncated");
    // Two separate openings each show the box once. Going away from the NPC and back within one
    // opening shows nothing more.
    for (int opening = 0; opening < 2; ++opening) {
        scripted.clear();
        frmManage window(scripted);
        window.show();
        ASSERT_EQ(window.selector().npcCode(), 0);
        pressCell(window.selector(), 1);
        pressCell(window.selector(), 0);  // back to it: already told
        ASSERT_EQ(scripted.messageTexts(), std::vector<std::string>{"Package file corrupt!!!"}) << opening;
        // The box's details name the corrupt file.
        EXPECT_EQ(scripted.records().front().details, "File: " + installed(0));
    }
    EXPECT_TRUE(trap.empty());
}

TEST_F(FrmManageTest, TheChosenNpcsContentsAreShownBeforeTheBoxAboutThem)
{
    storePackage(200, "bartender.package");
    storePackage(201, "night owl.package");
    test_support::writeFile(installed(201), "truncated");
    frmManage window(scripted);
    window.show();
    window.findChild<QAbstractButton*>(QStringLiteral("optSet2"))->click();
    ASSERT_EQ(window.selector().npcCode(), 200);
    ASSERT_EQ(text(window, "txtSavedFilename"), "(No replacement package currently installed.)");

    // What the window shows while the box is up, not after it is answered.
    std::string installedShown;
    std::vector<std::string> storedShown;
    // The callback runs while the box is up, so it captures what the window shows at that moment.
    scripted.onMessage([&](const tests::ScriptedMessages::Record&) {
        installedShown = text(window, "txtSavedFilename").toStdString();
        storedShown = entries(window, "lstSavedPackages");
    });
    pressCell(window.selector(), 1);
    ASSERT_EQ(scripted.messageTexts(), std::vector<std::string>{"Package file corrupt!!!"});
    EXPECT_EQ(installedShown, "*** PACKAGE CORRUPT ***");
    // The stored list already shows NPC 201's package, not NPC 200's.
    EXPECT_EQ(storedShown, std::vector<std::string>{"night owl.package"});
    EXPECT_TRUE(trap.empty());
}

} // namespace
