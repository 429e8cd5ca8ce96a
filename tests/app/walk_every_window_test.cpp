// Every window of the program, opened from the main window on a demo game
// the player has damaged in every way the program meets: every choice and
// enabled button in each, questions answered No and Yes. Nothing may reach
// the error trap, whose dialog would end the run.
#include <sys/stat.h>

#include <filesystem>

#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/builder/package_save.hpp"
#include "app/diagnostics/diagnostics_tools.hpp"
#include "app/manage/frm_create_set.hpp"
#include "app/manage/frm_load_npc_set.hpp"
#include "app/manage/frm_manage.hpp"
#include "app/manage/npc_set.hpp"
#include "app/shell/frm_main.hpp"
#include "app/shell/tool_openers.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/package/package.hpp"
#include "core/resources/geometry_data.hpp"
#include "demo/hostile_meshes.hpp"
#include "tests/app/builder/demo_game_fixture.hpp"
#include "tests/app/shell_test_support.hpp"
#include "tests/app/window_walker.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

namespace {

using app::shell::ToolButton;

template <class Window>
void registerTool(ToolButton button, platform::MessageService& messages)
{
    app::shell::setToolOpener(button, [&messages](QWidget* owner) {
        Window window(messages, owner);
        window.exec();
    });
}

class WalkEveryWindow : public tests::BuilderOnDemoGame {
protected:
    void SetUp() override
    {
        BuilderOnDemoGame::SetUp();
        platform::setMessageService(&walkMessages);
        registerTool<frmCreateNPCpackage>(ToolButton::Create, walkMessages);
        registerTool<frmManage>(ToolButton::Manage, walkMessages);
        registerTool<frmCreateSet>(ToolButton::CreateSet, walkMessages);
        registerTool<frmLoadNPCset>(ToolButton::InstallSet, walkMessages);
        app::diagnostics::registerDiagnosticsTools();
        gsMakeSavePaths();
        makeHostile();
    }
    void TearDown() override
    {
        ::chmod(savedSims().c_str(), 0755);
        for (int b = 0; b <= static_cast<int>(ToolButton::Test); ++b)
            app::shell::setToolOpener(static_cast<ToolButton>(b), {});
        BuilderOnDemoGame::TearDown();
    }

    std::string savedSims() const { return game.dataPath + "/SavedSims"; }

    /// A sound replacement package for npcCode, made from skin.
    std::string replacement(int npcCode, const std::string& skin, const std::string& meshBody = "mesh")
    {
        app::builder::ReplacementInput input;
        input.npcCode = npcCode;
        input.meshBody = meshBody;
        input.txmtBody = "material";
        input.fileName = "walk.package";
        input.skinFileName = skin;
        input.created = "1/2/2006 3:04:05 PM";
        const std::string path = dir.file("assembled.tmp");
        PackageFile package = app::builder::assembleReplacementPackage(input);
        gsSavePackageFileNoCompB(path, package);
        return test_support::readFile(path);
    }

    /// Damaged installed packages (cut short, header only, empty, naming a
    /// damaged skin), damaged stored packages, one whose mesh costs a naive
    /// renderer seconds a frame, a set naming damaged, deleted and missing
    /// packages, and a damaged skin and mesh package in Downloads.
    void makeHostile()
    {
        const std::string sound = replacement(0, "Broken Skin.package");
        put(savedSims() + "/" + gfstrGetFilename(0), sound.substr(0, 200));
        put(savedSims() + "/" + gfstrGetFilename(1), "DBPF" + std::string(60, '\0'));
        put(savedSims() + "/" + gfstrGetFilename(201), "");
        put(savedSims() + "/" + gfstrGetFilename(100), replacement(100, "Broken Skin.package"));
        put(gfstrGetSavePath(0) + "/cut.package", sound.substr(0, 200));
        put(gfstrGetSavePath(0) + "/good.package", sound);
        put(gfstrGetSavePath(2) + "/covering.package",
            replacement(2, "Broken Skin.package",
                        core::resources::writeGeometryDataResource(demo::coveringTriangles(21845))));
        std::filesystem::remove(put(gfstrGetSavePath(100) + "/deleted.package", sound));
        put(app::manage::setFolder() + "/hostile.npcset",
            "0=cut.package\r\n1=gone.package\r\n100=deleted.package\r\n2=good.package\r\n");
        const std::string skin = test_support::readFile(game.skins.front().path);
        put(game.downloadsPath + "/Broken Skin.package", skin.substr(0, 300));
        put(game.downloadsPath + "/Broken Mesh.package", test_support::readFile(game.customMeshPackage).substr(0, 300));
        walkMessages.openResult = app::manage::setFolder() + "/hostile.npcset";
        walkMessages.saveResult = app::manage::setFolder() + "/walked.npcset";
        // "Add Skins..." is given a skin cut short, from outside the game's folders.
        walkMessages.addResult = put(dir.file("home/Downloads/Cut Skin.package"), skin.substr(0, 400));
    }

    /// Walks the main window and everything it opens.
    std::vector<std::string> walkFromTheMainWindow()
    {
        tests::WindowWalker walker(walkMessages, {0, 1, 2, 100, 201});
        app::shell::frmMain main(walkMessages);
        main.show();
        walker.walk(main);
        EXPECT_GT(walker.presses(), 100);
        return walker.windows();
    }

    tests::WalkMessages walkMessages;
    tests::EndRecorder ends;
};

/// Every failure that reached the error trap, one per line.
std::string trapped(const test_support::TrapRecorder& trap)
{
    std::string text;
    for (const auto& e : trap.errors())
        text += "\n" + e.module + " " + e.procedure + " " + std::to_string(e.location) + ": " + e.description;
    return text;
}

TEST_F(WalkEveryWindow, NoWindowEndsTheRunOnAHostileGame)
{
    const test_support::TrapRecorder trap;  // what would have opened the error dialog
    const std::vector<std::string> seen = walkFromTheMainWindow();
    for (const char* window : {"frmMain", "frmCreateNPCpackage", "frmSkinPicker", "frmManage", "frmView",
                               "frmRepPackDetails", "frmCreateSet", "frmViewSetList", "frmLoadNPCset", "frmReplace",
                               "frmUnknown", "frmIntegrity", "frmAddSkins", "MeshPreviewWindow"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), window), seen.end()) << window << " was never opened";
    EXPECT_TRUE(trap.empty()) << "the error dialog opened:" << trapped(trap);

    // The same without Downloads, and with SavedSims read-only.
    std::filesystem::remove_all(game.downloadsPath);
    ::chmod(savedSims().c_str(), 0555);
    walkFromTheMainWindow();
    EXPECT_TRUE(trap.empty()) << "the error dialog opened:" << trapped(trap);
}

} // namespace
