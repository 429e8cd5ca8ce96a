// Every window of the program, opened from the main window on a demo game
// the player has damaged in every way the program meets: every choice and
// enabled button in each, questions answered No and Yes. Nothing may reach
// the error trap, whose dialog would end the run.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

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
    std::vector<std::string> walkFromTheMainWindow(std::function<void()> meddle = {},
                                                   std::map<std::string, QSize>* smallest = nullptr)
    {
        tests::WindowWalker walker(walkMessages, {0, 1, 2, 100, 201});
        walker.meddleBeforeEachAction(std::move(meddle));
        app::shell::frmMain main(walkMessages);
        main.show();
        walker.walk(main);
        EXPECT_GT(walker.presses(), 100);
        if (smallest)
            *smallest = walker.smallestSizes();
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
    std::map<std::string, QSize> smallest;
    const std::vector<std::string> seen = walkFromTheMainWindow({}, &smallest);
    for (const char* window : {"frmMain", "frmCreateNPCpackage", "frmSkinPicker", "frmManage", "frmView",
                               "frmRepPackDetails", "frmCreateSet", "frmViewSetList", "frmLoadNPCset", "frmReplace",
                               "frmUnknown", "frmIntegrity", "frmAddSkins", "MeshPreviewWindow"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), window), seen.end()) << window << " was never opened";
    EXPECT_TRUE(trap.empty()) << "the error dialog opened:" << trapped(trap);

    // Every window fits a 1280 x 800 screen (a Steam Deck's) with its title
    // bar; those that move up on a small screen fit 800 x 600.
    constexpr int kFrame = 32;
    for (const auto& [window, size] : smallest) {
        const bool small = window == "frmCreateNPCpackage" || window == "frmSkinPicker" || window == "frmManage" ||
                           window == "frmCreateSet";
        const QSize screen = small ? QSize(800, 600) : QSize(1280, 800);
        EXPECT_LE(size.width(), screen.width()) << window;
        EXPECT_LE(size.height() + kFrame, screen.height()) << window << " " << size.height();
    }

    // The same without Downloads, and with SavedSims read-only.
    std::filesystem::remove_all(game.downloadsPath);
    ::chmod(savedSims().c_str(), 0555);
    walkFromTheMainWindow();
    EXPECT_TRUE(trap.empty()) << "the error dialog opened:" << trapped(trap);
}

// Every package and set file the windows list, in turn all there, all
// deleted, and (the packages) overwritten with cut-short copies: changed before each
// choice and each button press, so what a window listed is gone or
// different when it acts on it.
class FilesChangingUnderfoot {
public:
    explicit FilesChangingUnderfoot(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders)
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (entry.is_regular_file() && (entry.path().extension() == ".package" ||
                                                entry.path().extension() == ".npcset"))
                    m_files.emplace_back(entry.path().string(), test_support::readFile(entry.path().string()));
    }
    std::size_t count() const { return m_files.size(); }
    int meddled() const { return m_meddled; }

    void operator()()
    {
        const int phase = m_meddled++ % 3;
        for (const auto& [path, bytes] : m_files) {
            // A set file cut inside a line is a bad line, which the set
            // editor hands to the error report by design: set files are
            // only deleted.
            const bool cut = phase == 2 && path.ends_with(".package");
            if (phase == 1)
                std::filesystem::remove(path);
            else
                test_support::writeFile(path, cut ? bytes.substr(0, bytes.size() / 2) : bytes);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> m_files;
    int m_meddled = 0;
};

TEST_F(WalkEveryWindow, FilesDeletedOrReplacedBetweenListingAndUseAreNamedNotTrapped)
{
    const test_support::TrapRecorder trap;
    FilesChangingUnderfoot meddle({game.downloadsPath, savedSims(), gfstrGetSavePath(0), gfstrGetSavePath(100),
                                   app::manage::setFolder()});
    ASSERT_GT(meddle.count(), 10u);
    walkFromTheMainWindow(std::ref(meddle));
    EXPECT_GT(meddle.meddled(), 100);
    EXPECT_TRUE(trap.empty()) << "the error dialog opened:" << trapped(trap);
    const auto named = std::count_if(walkMessages.shown.begin(), walkMessages.shown.end(), [](const std::string& m) {
        return m.rfind("File Not Found: ", 0) == 0 || m.rfind("File Changed: ", 0) == 0;
    });
    EXPECT_GT(named, 0);
}

} // namespace
