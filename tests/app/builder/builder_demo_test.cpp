// The builder's windows on the demo game, as a new player would use them:
// a demo skin previewed and chosen in the picker, resolved against the demo
// game's meshes, and saved for its NPC.
#include <filesystem>

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/builder/frm_save_filename.hpp"
#include "app/builder/frm_skin_picker.hpp"
#include "app/builder/npc_selector.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "demo/demo_environment.hpp"
#include "tests/app/builder/demo_game_fixture.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/builder/picker_driver.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace {

using app::builder::frmSaveFilename;
using app::builder::frmSkinPicker;

using tests::BuilderOnDemoGame;

// Picking the demo maid skin in the skin picker must fill the builder's boxes from that skin's
// record. Saving it under a typed name must then write "demo maid.package" to save folder 0.
TEST_F(BuilderOnDemoGame, demoMaidSkinBecomesTheFemaleMaidsReplacement)
{
    const demo::DemoSkin* skin = game.skin("female-maid");
    ASSERT_NE(skin, nullptr);
    // The picker is driven by folder and file name, so the skin's path is made relative to the
    // data folder. For example, dataPath + "/a/b/Maid.package" gives folder "/a/b" and file
    // "Maid.package", using generic "/" separators.
    const std::filesystem::path relative = std::filesystem::path(skin->path).lexically_relative(game.dataPath);
    const QString folder = QStringLiteral("/") + QString::fromStdString(relative.parent_path().generic_string());
    const QString file = QString::fromStdString(relative.filename().string());

    frmCreateNPCpackage window(scripted);
    window.show();
    // The selector's slot is called by name through Qt's meta-object system, so it must stay an
    // invokable slot under this exact name. If it is not, invokeMethod only returns false and the
    // test goes on without a selection.
    QMetaObject::invokeMethod(&window.selector(), "tmrSelect_Timer");  // the frame around Female Maid
    tests::screenshot(window, QStringLiteral("builder_demo"));

    int previewColours = 0;
    // The handler is registered before the Open Skin click below, because that click is what
    // brings up the picker. The result is copied out to previewColours so it can be checked once
    // the click has returned.
    tests::whenShown<frmSkinPicker>([&](frmSkinPicker& picker) {
        tests::chooseInPicker(picker, folder, file);
        QSet<QRgb> colours;  // a real picture, not a plain fill
        // This samples every 8th pixel in both directions over 512 by 512, which is 64 × 64 = 4096
        // samples. More than two distinct colours counts as a picture rather than a blank or a
        // plain fill.
        for (int y = 0; y < 512; y += 8)
            for (int x = 0; x < 512; x += 8)
                colours.insert(picker.previewImage().pixel(x, y));
        previewColours = static_cast<int>(colours.size());
        tests::screenshot(picker, QStringLiteral("skin_picker_demo"));
        // Pressing Select closes the picker with the chosen file, which the builder then resolves
        // into its boxes.
        QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdOpenSkinFile")), Qt::LeftButton);
    EXPECT_GT(previewColours, 2);

    // This reads a line edit of the builder, found by object name, as a std::string for comparison
    // with the skin's fields.
    auto box = [&](const char* name) { return window.findChild<QLineEdit*>(QLatin1String(name))->text().toStdString(); };
    EXPECT_EQ(box("txtTexturePackage"), skin->path);
    EXPECT_EQ(box("txtMeshType"), skin->meshType);
    EXPECT_EQ(box("txtMeshName"), skin->meshName);
    EXPECT_EQ(box("txtTextureFile"), skin->textureName);
    // Google Test evaluates the streamed text only when the check fails, so front() is reached
    // only when a message was actually recorded.
    EXPECT_TRUE(scripted.records().empty()) << scripted.records().front().text;

    // The next scripted question is answered No. The last checks tie that answer to nothing being
    // written under the game's SavedSims folder.
    scripted.queueAnswer(platform::Answer::No);
    tests::whenShown<frmSaveFilename>([](frmSaveFilename& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("txtFilename"));
        QTest::keyClicks(name, QStringLiteral("demo maid"));
        // Return in the name box accepts the save dialog with the typed name.
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::is_regular_file(gfstrGetSavePath(0) + "/demo maid.package"));
    EXPECT_FALSE(std::filesystem::exists(game.dataPath + "/SavedSims/" + gfstrGetFilename(0)));
    // As with the messages, traps.front() is evaluated only on failure, when at least one trap
    // exists.
    EXPECT_TRUE(traps.empty()) << traps.front();
}

} // namespace
