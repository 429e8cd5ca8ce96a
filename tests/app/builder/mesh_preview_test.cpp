// The 3D preview: from the builder after a resolution on the demo game and
// from the viewer of the replacement it stores, turned and zoomed with the
// mouse and the keyboard; and a mesh that cannot be read, told in a message.
#include <filesystem>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/builder/frm_save_filename.hpp"
#include "app/builder/frm_skin_picker.hpp"
#include "app/preview3d/mesh_preview_window.hpp"
#include "app/diagnostics/frm_view.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/resources/geometry_data.hpp"
#include "tests/app/builder/demo_game_fixture.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/builder/picker_driver.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/app/scripted_messages.hpp"

namespace {

using app::preview3d::MeshPreviewWindow;
using app::preview3d::MeshView;
using tests::BuilderOnDemoGame;

/// How many pixels of the view show the figure, and how many of them are
/// darker than any lit neutral grey can be: the maid's dark cloth, so the
/// skin's texture is on the figure.
struct Coverage {
    int figure = 0;
    int dark = 0;
};
Coverage coverage(const QImage& frame)
{
    Coverage c;
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) {
            const QColor p = frame.pixelColor(x, y);
            if (p.alpha() != 255)
                continue;
            ++c.figure;
            c.dark += std::max({p.red(), p.green(), p.blue()}) <
                      static_cast<int>(core::render::kNeutralGrey * core::render::kAmbientLight);
        }
    return c;
}

/// Drives the open preview: checks its title and picture, turns it with
/// the mouse and the keys, zooms, and closes it with Escape.
void exercisePreview(app::preview3d::MeshPreviewWindow& window, const std::string& expectedTitle, const QString& shot)
{
    EXPECT_EQ(window.windowTitle().toStdString(), "3D Preview - " + expectedTitle);
    app::preview3d::MeshView* view = window.view();
    QApplication::processEvents();
    const Coverage front = coverage(view->frame());
    EXPECT_GT(front.figure, 400);
    EXPECT_GT(front.dark, front.figure / 3) << "the skin's texture is not on the figure";
    tests::screenshot(window, shot);

    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(view->yaw(), app::preview3d::kTurnStep);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(view->yaw(), -app::preview3d::kTurnStep);
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(view->zoom(), app::preview3d::kZoomStep);
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);

    const double before = view->yaw();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 250));
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 250), view->mapToGlobal(QPointF(250, 250)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(250, 250));
    EXPECT_GT(view->yaw(), before + 45);
    QApplication::processEvents();
    EXPECT_NE(view->frame(), QImage()) << "turned";
    tests::screenshot(window, shot + QStringLiteral("_turned"));

    QWheelEvent wheel(QPointF(250, 250), view->mapToGlobal(QPointF(250, 250)), {}, QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_NEAR(view->zoom(), app::preview3d::kZoomStep * app::preview3d::kZoomStep, 1e-9);

    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(BuilderOnDemoGame, maidIsPreviewedIn3DBeforeSaveAndFromTheViewer)
{
    const demo::DemoSkin* skin = game.skin("female-maid");
    ASSERT_NE(skin, nullptr);
    const std::filesystem::path relative = std::filesystem::path(skin->path).lexically_relative(game.dataPath);
    const QString folder = QStringLiteral("/") + QString::fromStdString(relative.parent_path().generic_string());
    const QString file = QString::fromStdString(relative.filename().string());

    app::builder::frmCreateNPCpackage builder(scripted);
    builder.show();
    auto* preview = builder.findChild<QPushButton*>(QStringLiteral("cmd3DPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isEnabled()) << "nothing resolved yet";

    tests::whenShown<app::builder::frmSkinPicker>([&](app::builder::frmSkinPicker& picker) {
        tests::chooseInPicker(picker, folder, file);
        QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    });
    QTest::mouseClick(builder.findChild<QPushButton*>(QStringLiteral("cmdOpenSkinFile")), Qt::LeftButton);
    ASSERT_TRUE(preview->isEnabled());
    tests::screenshot(builder, QStringLiteral("builder_3d_button"));

    bool shown = false;
    tests::whenShown<app::preview3d::MeshPreviewWindow>([&](app::preview3d::MeshPreviewWindow& window) {
        shown = true;
        exercisePreview(window, "Female Maid", QStringLiteral("mesh_preview_builder"));
    });
    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_TRUE(shown);

    // Saved, the replacement carries the mesh: its viewer shows it in 3D too.
    scripted.queueAnswer(platform::Answer::No);
    tests::whenShown<app::builder::frmSaveFilename>([](app::builder::frmSaveFilename& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("txtFilename"));
        QTest::keyClicks(name, QStringLiteral("maid in 3d"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(builder.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    const std::string stored = gfstrGetSavePath(0) + "/maid in 3d.package";
    ASSERT_TRUE(std::filesystem::is_regular_file(stored));

    app::diagnostics::frmView viewer;
    viewer.setFileName(stored);
    viewer.show();
    QApplication::processEvents();
    shown = false;
    tests::whenShown<app::preview3d::MeshPreviewWindow>([&](app::preview3d::MeshPreviewWindow& window) {
        shown = true;
        exercisePreview(window, "Female Maid", QStringLiteral("mesh_preview_viewer"));
    });
    QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("cmd3DPreview")), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(scripted.messageTexts().empty()) << scripted.messageTexts().front();
    EXPECT_TRUE(traps.empty()) << traps.front();
}

TEST_F(BuilderOnDemoGame, meshThatCannotBeReadIsToldInAMessageNamingTheFile)
{
    const struct {
        const char* what;
        std::function<app::preview3d::MeshPreviewContent()> load;
        platform::MessageIcon icon;
    } cases[] = {
        {"damaged", [] () -> app::preview3d::MeshPreviewContent {
             throw core::resources::GeometryDataError("Damaged mesh data: group \"body\" names value 9 of 4");
         }, platform::MessageIcon::Critical},
        {"no triangles", [] { return app::preview3d::MeshPreviewContent{std::nullopt, "/x/mesh.package holds no mesh data.", {}, {}}; },
         platform::MessageIcon::Exclamation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = scripted.records().size();
        EXPECT_FALSE(app::preview3d::openMeshPreview(nullptr, QStringLiteral("Female Maid"), "/x/mesh.package", c.load));
        ASSERT_EQ(scripted.records().size(), before + 1);
        const auto& shown = scripted.records().back();
        EXPECT_EQ(shown.title, "Mesh Preview");
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_NE(shown.text.find("/x/mesh.package"), std::string::npos) << shown.text;
    }
    EXPECT_TRUE(traps.empty()) << traps.front();
}

} // namespace
