// The 3D preview: from the builder after a resolution on the demo game and
// from the viewer of the replacement it stores, turned and zoomed with the
// mouse and the keyboard; and a mesh that cannot be read, told in a message.
#include <filesystem>

#include <QCheckBox>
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
#include "core/render/draw_mesh.hpp"
#include "core/resources/geometry_data.hpp"
#include "demo/hostile_meshes.hpp"
#include "demo/humanoid_mesh.hpp"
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
    // Opaque pixels, counted on a 4-pixel grid.
    int figure = 0;
    // Opaque sampled pixels whose brightest channel is below kNeutralGrey * kAmbientLight.
    int dark = 0;
};
Coverage coverage(const QImage& frame)
{
    Coverage c;
    // Only every fourth row and column is read, so a 512 x 512 frame gives 128 * 128 = 16384
    // samples and the counts are about a sixteenth of the true pixel counts.
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) {
            const QColor p = frame.pixelColor(x, y);
            // Pixels that are not fully opaque are background and are not counted.
            if (p.alpha() != 255)
                continue;
            ++c.figure;
            c.dark += std::max({p.red(), p.green(), p.blue()}) <
                      static_cast<int>(core::render::kNeutralGrey * core::render::kAmbientLight);
        }
    return c;
}

/// Waits until the view shows the frame of its current view.
bool waitForFrame(MeshView& view)
{
    // Polls for up to 10000 ms and returns false on timeout; callers assert on the result so a
    // test stops if no frame arrives.
    return QTest::qWaitFor([&] { return view.frameCurrent(); }, 10000);
}

/// The rows the figure covers, top and bottom.
std::pair<int, int> figureRows(const QImage& frame)
{
    // Top is the first row with any opaque pixel and bottom the last. Both stay -1 when the frame
    // has none. Each row stops at its first opaque pixel.
    int top = -1, bottom = -1;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixelColor(x, y).alpha() == 255) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return {top, bottom};
}

/// Drives the open preview: checks its title, framing and picture, turns
/// it with the mouse and the keys, zooms, and closes it with Escape.
void exercisePreview(MeshPreviewWindow& window, const std::string& expectedTitle, const QString& shot)
{
    EXPECT_EQ(window.windowTitle().toStdString(), "3D Preview - " + expectedTitle);
    MeshView* view = window.view();
    ASSERT_TRUE(waitForFrame(*view));
    const Coverage front = coverage(view->frame());
    EXPECT_GT(front.figure, 400);
    EXPECT_GT(front.dark, front.figure / 3) << "the skin's texture is not on the figure";
    // Framed to fill about 90% of the view's height.
    const auto [top, bottom] = figureRows(view->frame());
    // For a view 512 pixels high the figure must span 460.8 rows, give or take 15.36.
    EXPECT_NEAR(bottom - top + 1, 0.9 * view->height(), 0.03 * view->height());
    tests::screenshot(window, shot);

    QTest::keyClick(view, Qt::Key_Right);
    // Each arrow key press turns by one kTurnStep, so Right then two Lefts leaves the yaw at minus
    // one step.
    EXPECT_DOUBLE_EQ(view->yaw(), app::preview3d::kTurnStep);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(view->yaw(), -app::preview3d::kTurnStep);
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(view->zoom(), app::preview3d::kZoomStep);
    // Minus undoes Plus exactly, bringing the zoom back to 1.0.
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);

    const double before = view->yaw();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 250));
    // The move event is sent straight to the view with the left button held, so the drag happens
    // between the press and the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 250), view->mapToGlobal(QPointF(250, 250)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(250, 250));
    // A drag 150 pixels to the right turns the figure by more than 45 degrees.
    EXPECT_GT(view->yaw(), before + 45);
    ASSERT_TRUE(waitForFrame(*view));
    tests::screenshot(window, shot + QStringLiteral("_turned"));

    // An angle delta of 240 is two 120-unit notches, so the zoom goes from 1.0 to kZoomStep
    // squared.
    QWheelEvent wheel(QPointF(256, 256), view->mapToGlobal(QPointF(256, 256)), {}, QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_NEAR(view->zoom(), app::preview3d::kZoomStep * app::preview3d::kZoomStep, 1e-9);

    // Escape closes the preview window.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(BuilderOnDemoGame, maidIsPreviewedIn3DBeforeSaveAndFromTheViewer)
{
    const demo::DemoSkin* skin = game.skin("female-maid");
    ASSERT_NE(skin, nullptr);
    // The skin's path relative to the game's data folder gives the picker's folder, written with a
    // leading slash, and the file name.
    const std::filesystem::path relative = std::filesystem::path(skin->path).lexically_relative(game.dataPath);
    const QString folder = QStringLiteral("/") + QString::fromStdString(relative.parent_path().generic_string());
    const QString file = QString::fromStdString(relative.filename().string());

    app::builder::frmCreateNPCpackage builder(scripted);
    builder.show();
    auto* preview = builder.findChild<QPushButton*>(QStringLiteral("cmd3DPreview"));
    ASSERT_NE(preview, nullptr);
    // The 3D button stays disabled until a skin's mesh and material have been resolved.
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
        exercisePreview(window, "Female Maid in " + file.toStdString(), QStringLiteral("mesh_preview_builder"));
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
    // Pending events are processed so the viewer has handled the stored file before its 3D button
    // is clicked.
    QApplication::processEvents();
    shown = false;
    tests::whenShown<app::preview3d::MeshPreviewWindow>([&](app::preview3d::MeshPreviewWindow& window) {
        shown = true;
        exercisePreview(window, "Female Maid in " + file.toStdString(), QStringLiteral("mesh_preview_viewer"));
    });
    QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("cmd3DPreview")), Qt::LeftButton);
    EXPECT_TRUE(shown);
    // The streamed message is only evaluated when the expectation fails, so front() is reached
    // only when the list is not empty.
    EXPECT_TRUE(scripted.messageTexts().empty()) << scripted.messageTexts().front();
    EXPECT_TRUE(traps.empty()) << traps.front();
}

TEST_F(BuilderOnDemoGame, meshThatCannotBeReadIsToldInAMessageNamingTheFile)
{
    // One loader throws a geometry error, which is reported as Critical with the technical detail
    // only in the detail text. The other returns content with no mesh and its own message,
    // reported with an Exclamation icon.
    const struct {
        const char* what;
        std::function<app::preview3d::MeshPreviewContent()> load;
        platform::MessageIcon icon;
        const char* detail;  // what only the detail text holds
    } cases[] = {
        {"damaged", [] () -> app::preview3d::MeshPreviewContent {
             throw core::resources::GeometryDataError("Damaged mesh data: group \"body\" names value 9 of 4");
         }, platform::MessageIcon::Critical, "names value 9 of 4"},
        {"no triangles", [] { return app::preview3d::MeshPreviewContent{std::nullopt, "/x/mesh.package holds no mesh data.", {}, {}}; },
         platform::MessageIcon::Exclamation, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = scripted.records().size();
        // Returns false when nothing can be shown. The message names the package but never the
        // temporary mesh path in its main text.
        EXPECT_FALSE(app::preview3d::openMeshPreview(nullptr, QStringLiteral("Female Maid"), "/x/mesh.package", c.load,
                                                   "/tmp/temp/MeshTemp.Gladewick"));
        ASSERT_EQ(scripted.records().size(), before + 1);
        const auto& shown = scripted.records().back();
        EXPECT_EQ(shown.title, "Mesh Preview");
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_NE(shown.text.find("/x/mesh.package"), std::string::npos) << shown.text;
        EXPECT_EQ(shown.text.find("MeshTemp"), std::string::npos) << shown.text;
        if (c.detail) {
            EXPECT_EQ(shown.text.find(c.detail), std::string::npos) << shown.text;
            EXPECT_NE(shown.details.find(c.detail), std::string::npos) << shown.details;
            // The detail text, unlike the main text, names the temporary mesh file.
            EXPECT_NE(shown.details.find("MeshTemp.Gladewick"), std::string::npos) << shown.details;
        }
    }
    EXPECT_TRUE(traps.empty()) << traps.front();
}

/// A preview of the demo maid's body, untextured, shown.
struct PreviewOfABody : ::testing::Test {
    // An untextured body with no parent. view is declared after window, so it is initialised from
    // the already-built window.
    MeshPreviewWindow window{core::render::drawableMesh(demo::humanoidMesh("afBodyMaid")), {},
                             QStringLiteral("Female Maid in MaidDress.package"), nullptr};
    MeshView* view = window.view();

    void SetUp() override
    {
        window.show();
        // A fatal assertion in SetUp stops the test before its body runs.
        ASSERT_TRUE(waitForFrame(*view));
    }
};

TEST_F(PreviewOfABody, KeysTurnTiltPanZoomShowSidesAndReset)
{
    // The expected values are the state after each key, cumulative. Arrows turn or tilt by 15
    // degrees, Shift with an arrow pans by 24 pixels, and Plus scales the pan along with the zoom
    // because it zooms about the centre. Keys 2, 3 and 4 set the yaw and level the pitch while
    // keeping zoom and pan. Home and R reset everything.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double yaw, pitch, zoom;
        QPointF pan;
    } steps[] = {
        {Qt::Key_Right, {}, 15, 0, 1, {}},
        {Qt::Key_Up, {}, 15, 15, 1, {}},
        {Qt::Key_Down, {}, 15, 0, 1, {}},
        {Qt::Key_Down, {}, 15, -15, 1, {}},
        {Qt::Key_Right, Qt::ShiftModifier, 15, -15, 1, {24, 0}},
        {Qt::Key_Up, Qt::ShiftModifier, 15, -15, 1, {24, -24}},
        {Qt::Key_Plus, {}, 15, -15, 1.15, {24 * 1.15, -24 * 1.15}},  // about the centre
        {Qt::Key_2, {}, 180, 0, 1.15, {24 * 1.15, -24 * 1.15}},
        {Qt::Key_3, {}, -90, 0, 1.15, {24 * 1.15, -24 * 1.15}},
        {Qt::Key_4, {}, 90, 0, 1.15, {24 * 1.15, -24 * 1.15}},
        {Qt::Key_Home, {}, 0, 0, 1, {}},
        {Qt::Key_Up, {}, 0, 15, 1, {}},
        {Qt::Key_R, {}, 0, 0, 1, {}},
    };
    for (const auto& s : steps) {
        QTest::keyClick(view, s.key, s.modifiers);
        SCOPED_TRACE(QKeySequence(s.key | s.modifiers).toString().toStdString());
        EXPECT_NEAR(view->yaw(), s.yaw, 1e-9);
        EXPECT_NEAR(view->pitch(), s.pitch, 1e-9);
        EXPECT_NEAR(view->zoom(), s.zoom, 1e-9);
        EXPECT_NEAR(view->pan().x(), s.pan.x(), 1e-9);
        EXPECT_NEAR(view->pan().y(), s.pan.y(), 1e-9);
    }
    // Twenty tilts would reach 300 degrees, but the pitch stops at 90.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(view, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(view->pitch(), 90) << "no further than looking straight down";
}

TEST_F(PreviewOfABody, MouseTiltsPansAndZoomsTowardsThePointer)
{
    // A drag is a press, one move with the button held, and a release.
    const auto drag = [&](Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mousePress(view, button, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(QPointF(to)), Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, button, {}, to);
    };
    // A 50-pixel drag down tilts the figure by 30 degrees and leaves the yaw alone.
    drag(Qt::LeftButton, {256, 200}, {256, 250});
    EXPECT_NEAR(view->pitch(), 30, 1e-9) << "dragging down brings the top towards the viewer";
    EXPECT_NEAR(view->yaw(), 0, 1e-9);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        const QPointF before = view->pan();
        drag(button, {100, 100}, {130, 90});
        // Right and middle drags both pan by exactly the pointer's movement, (30, -10).
        EXPECT_EQ(view->pan() - before, QPointF(30, -10));
    }

    // The figure's point under the pointer stays under it: its offset from
    // the figure's place grows with the zoom.
    const QPointF pointer(400, 120), centre(256, 256);
    // The figure's point under the pointer. With pan (60, -20) and zoom 1 it is (84, -116), and
    // after a wheel step of k the pan must become (144 - 84k, -136 + 116k) to keep it there.
    const QPointF under = (pointer - centre - view->pan()) / view->zoom();
    // One 120-unit notch is one kZoomStep.
    QWheelEvent wheel(pointer, view->mapToGlobal(pointer), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_DOUBLE_EQ(view->zoom(), app::preview3d::kZoomStep);
    const QPointF after = (pointer - centre - view->pan()) / view->zoom();
    EXPECT_NEAR(after.x(), under.x(), 1e-9);
    EXPECT_NEAR(after.y(), under.y(), 1e-9);

    // The picture follows: the figure moved towards the lower left.
    ASSERT_TRUE(waitForFrame(*view));
    tests::screenshot(window, QStringLiteral("mesh_preview_zoomed_at_pointer"));
}

TEST_F(PreviewOfABody, ButtonsNamedForScreenReadersShowTheSidesAndPerspective)
{
    const struct {
        const char* accessibleName;
        double yaw;
    } buttons[] = {{"Left side view", -90}, {"Back view", 180}, {"Right side view", 90}, {"Front view", 0}};
    // Tilting first shows that each side button also levels the pitch back to 0.
    QTest::keyClick(view, Qt::Key_Up);
    for (const auto& b : buttons) {
        QPushButton* button = nullptr;
        // Buttons are found by their accessible names; if more than one matched, the last would be
        // used.
        for (QPushButton* candidate : window.findChildren<QPushButton*>())
            if (candidate->accessibleName() == QLatin1String(b.accessibleName))
                button = candidate;
        ASSERT_NE(button, nullptr) << b.accessibleName;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(view->yaw(), b.yaw) << b.accessibleName;
        EXPECT_DOUBLE_EQ(view->pitch(), 0) << b.accessibleName;
        EXPECT_TRUE(view->hasFocus()) << "the keys go on working on the figure";
    }
    ASSERT_TRUE(waitForFrame(*view));
    // A copy, so the comparison is with this frame even after the view draws a new one.
    const QImage orthographic = view->frame().copy();
    auto* perspective = window.findChild<QCheckBox*>(QStringLiteral("chkPerspective"));
    ASSERT_NE(perspective, nullptr);
    EXPECT_FALSE(perspective->accessibleName().isEmpty());
    QTest::mouseClick(perspective, Qt::LeftButton);
    EXPECT_TRUE(view->perspective());
    ASSERT_TRUE(waitForFrame(*view));
    EXPECT_NE(view->frame(), orthographic);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_TRUE(view->perspective()) << "reset keeps the player's choice";
    // The view's accessible description mentions the Home key.
    EXPECT_NE(view->accessibleDescription().indexOf(QStringLiteral("Home")), -1);
    tests::screenshot(window, QStringLiteral("mesh_preview_perspective"));
}

TEST(MeshViewWork, DrawsOffTheWindowsThreadAndStopsWhenClosed)
{
    // Every triangle covers half the view: a frame takes the renderer its
    // whole pixel allowance, and none of it runs on the windows' thread.
    auto view = std::make_unique<MeshView>(core::render::drawableMesh(demo::coveringTriangles(300000)),
                                           core::resources::RgbaImage{}, nullptr);
    view->resize(512, 512);
    view->show();
    for (int k = 0; k < 30; ++k)
        view->turn(1);  // each turn only asks; the frame in progress is dropped
    // Right after 30 quick turns no frame is current yet.
    EXPECT_FALSE(view->frameCurrent());
    ASSERT_TRUE(waitForFrame(*view));
    // Out of 31 requests at most three frames are completed, because each new request drops the
    // frame in progress.
    EXPECT_LE(view->framesDrawn(), 3);
    // The note reports that the frame is not complete once the renderer reaches its pixel
    // allowance.
    EXPECT_NE(view->limitNote().indexOf(QStringLiteral("not complete")), -1) << view->limitNote().toStdString();
    view->turn(5);
    // Destroying the view while the frame asked for by the last turn is being drawn stops it and
    // waits for the drawing thread.
    view.reset();  // closing while a frame is drawn stops it and waits for the thread
}

} // namespace
