// The preview and details windows opened from the manage and set windows on
// packages the player has damaged (the real viewers, with their own corrupt
// message) or deleted (a message naming the file, and no viewer): no window
// closes and nothing reaches the error trap.
#include <filesystem>

#include <QTableWidget>

#include <gtest/gtest.h>

#include "app/diagnostics/frm_rep_pack_details.hpp"
#include "app/diagnostics/frm_view.hpp"
#include "app/manage/frm_create_set.hpp"
#include "app/manage/frm_load_npc_set.hpp"
#include "app/manage/frm_manage.hpp"
#include "app/manage/frm_view_set_list.hpp"
#include "app/manage/npc_set.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/manage/manage_window_fixture.hpp"

namespace {

using platform::Answer;

class ViewerOpenersTest : public manage_test::ManageWindowTest {
protected:

    /// Expects a viewer of type Viewer to open, say what messages says and
    /// stay open until its Exit button.
    template <class Viewer>
    void expectViewerStaysOpenWith(const std::string& message)
    {
        tests::whenShown<Viewer>([this, message](Viewer& viewer) {
            QTest::qWait(20);  // the viewer works once it has appeared
            EXPECT_EQ(scripted.messageTexts(), std::vector<std::string>{message});
            EXPECT_TRUE(viewer.isVisible());
            ++viewersSeen;
            click(viewer, "cmdExit");
        });
    }

    std::string missingMessage(const std::string& path) const
    {
        return "The replacement package:\r\n" + path + "\r\nwas not found.";
    }

    int viewersSeen = 0;
};

TEST_F(ViewerOpenersTest, DamagedPackagesOpenTheViewersWithTheirOwnCorruptMessage)
{
    app::manage::setPackageViewers({}, {});  // the real windows
    const std::string whole = packageBytes(0, "blue maid.package", "Skin.package");
    test_support::writeFile(installed(0), whole.substr(0, 200));
    test_support::writeFile(gfstrGetSavePath(0) + "/cut.package", whole.substr(0, 200));
    frmManage window(scripted);
    window.show();
    EXPECT_EQ(text(window, "txtSavedFilename"), "*** PACKAGE CORRUPT ***");
    struct Case {
        const char* button;
        bool preview;
    };
    for (const Case& c : {Case{"cmdViewCurrent", true}, Case{"cmdViewSaved", true}, Case{"cmdPackageDetails", false}}) {
        SCOPED_TRACE(c.button);
        scripted.clear();
        if (c.preview)
            expectViewerStaysOpenWith<app::diagnostics::frmView>("Package file corrupt!!!");
        else
            expectViewerStaysOpenWith<app::diagnostics::frmRepPackDetails>("Package file corrupt!!!");
        selectRow(window, "lstSavedPackages", 0);
        click(window, c.button);
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_EQ(viewersSeen, 3);
    EXPECT_TRUE(trap.empty());
}

TEST_F(ViewerOpenersTest, DeletedStoredPackageIsNamedInsteadOfOpened)
{
    const std::string stored = storePackage(0, "blue maid.package");
    frmCreateSet editor(scripted);
    editor.show();
    selectRow(editor, "lstSavedPackages", 0);
    click(editor, "cmdInstall");
    selectRow(editor, "lstSavedPackages", 0);
    scripted.queueAnswer(Answer::Yes);
    click(editor, "cmdDeleteSaved");
    ASSERT_FALSE(std::filesystem::exists(stored));
    EXPECT_EQ(text(editor, "txtPackageFilename"), "blue maid.package") << "the entry stays";

    scripted.clear();
    click(editor, "cmdViewCurrent");
    EXPECT_EQ(scripted.messageTexts(), std::vector<std::string>{missingMessage(stored)});
    EXPECT_EQ(scripted.records().back().title, "Replacement Package Not Found!");
    EXPECT_TRUE(editor.isVisible());

    // The set list view, from the editor and from the installer.
    app::manage::NpcSetTable set;
    set.at(0) = "blue maid.package";
    app::manage::writeSetFile(app::manage::setFolder() + "/party.npcset", set);
    frmLoadNPCset installer(scripted);
    installer.show();
    for (QWidget* opener : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&installer)}) {
        scripted.clear();
        tests::whenShown<frmViewSetList>([this, stored](frmViewSetList& view) {
            QTableWidget& grid = view.grid();
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(0, 1)).center());
            click(view, "cmdViewCurrent");
            EXPECT_EQ(scripted.messageTexts(), std::vector<std::string>{missingMessage(stored)});
            EXPECT_TRUE(view.isVisible());
            click(view, "cmdExit");
        });
        if (opener == &installer) {
            selectRow(installer, "lstSetFiles", 0);
            click(installer, "cmdView");
        } else {
            click(editor, "cmdViewList");
        }
        EXPECT_TRUE(opener->isVisible());
    }
    EXPECT_TRUE(viewed.empty()) << "no viewer opens on a missing file";
    EXPECT_TRUE(trap.empty());
}

} // namespace
