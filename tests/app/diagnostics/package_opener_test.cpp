// A package named on the command line, opened over the main window: a skin
// in the builder with the skin chosen and resolved, a replacement in its
// preview, anything else and damaged files in a message, never the trap.
#include "app/diagnostics/package_opener.hpp"

#include <sys/stat.h>

#include <filesystem>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/diagnostics/frm_view.hpp"
#include "app/intake/frm_add_skins.hpp"
#include "app/intake/sims2pack_reader.hpp"
#include "tests/app/builder/modal_driver.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/diagnostics/diagnostics_fixture.hpp"

namespace {

using app::builder::frmCreateNPCpackage;
using app::diagnostics::frmView;
using app::diagnostics::openPackageFile;
using builder_test::skinPackage;
using builder_test::SkinSpec;

// Diagnostics fixture whose platform messages go to a script. Every box is recorded with its
// title, text and icon, and questions take queued answers.
class PackageOpenerTest : public diagnostics_test::DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        platform::setMessageService(&scripted);
    }

    // Text of the named line edit in the window, as a std::string.
    static std::string box(QWidget& window, const char* name)
    {
        return window.findChild<QLineEdit*>(QLatin1String(name))->text().toStdString();
    }

    // When the builder shows, reads the skin it chose into chosen and closes
    // it; the skin is taken once the builder shows, so that runs first.
    static void readChosenSkinThenClose(std::string& chosen)
    {
        tests::whenShown<frmCreateNPCpackage>([&chosen](frmCreateNPCpackage& builder) {
            // The timer has the builder as its context, so it does not fire if the builder is
            // destroyed first. reject() then closes the builder so openPackageFile can finish.
            QTimer::singleShot(50, &builder, [&chosen, &builder] {
                chosen = box(builder, "txtTexturePackage");
                builder.reject();
            });
        });
    }

    // Message records and queued answers, kept across calls until clear().
    tests::ScriptedMessages scripted;
};

TEST_F(PackageOpenerTest, skinOpensTheBuilderWithTheSkinChosenAndResolved)
{
    installChain(0);
    // The second name holds a Windows-1252 byte, no UTF-8: opened by its bytes.
    for (const char* name : {"maid.package", "caf\xE9.package"}) {
        const std::string skin = put(downloads() + "/" + name, skinPackage(SkinSpec{}));
        std::string chosen, meshName;
        // Reads both boxes and cancels the builder, for each name in turn.
        tests::whenShown<frmCreateNPCpackage>([&](frmCreateNPCpackage& builder) {
            // The skin is taken once the builder shows; let that run first.
            QTimer::singleShot(50, &builder, [&] {
                chosen = box(builder, "txtTexturePackage");
                meshName = box(builder, "txtMeshName");
                QTest::mouseClick(builder.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            });
        });
        openPackageFile(nullptr, skin);
        // The expected path goes through QString as the text box does, so both sides decode the
        // non-UTF-8 byte the same way.
        EXPECT_EQ(chosen, QString::fromStdString(skin).toStdString()) << name;
        // afBodyMaid is the mesh the builder resolved from the default SkinSpec skin.
        EXPECT_EQ(meshName, "afBodyMaid") << name;
    }
    EXPECT_TRUE(scripted.records().empty());
    EXPECT_TRUE(traps.empty());
}

TEST_F(PackageOpenerTest, skinOutsideDownloadsIsBuiltFromItsCopyOnlyAfterYes)
{
    installChain(0);
    // The skin sits in a Downloads folder under home, not the game's, so the opener asks whether
    // to copy it.
    const std::string skin = put(dir.file("home/Downloads/MyMaid.package"), skinPackage(SkinSpec{}));
    const std::string copy = downloads() + "/Gladewick Imports/MyMaid.package";
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        // Cleared each round so the question check sees only this round's question.
        scripted.clear();
        scripted.queueAnswer(answer);
        // "not read" stays only if the builder never shows; an empty string shows it opened
        // without a skin.
        std::string chosen = "not read";
        readChosenSkinThenClose(chosen);
        openPackageFile(nullptr, skin);
        EXPECT_EQ(scripted.questionTexts(),
                  std::vector<std::string>{"The game loads skins only from its Downloads folder. Copy MyMaid.package "
                                           "into Downloads/Gladewick Imports?"});
        // No still opens the builder, with no skin and no copy. Yes copies the skin into Gladewick
        // Imports and chooses the copy.
        EXPECT_EQ(chosen, answer == platform::Answer::Yes ? copy : "");
        EXPECT_EQ(std::filesystem::exists(copy), answer == platform::Answer::Yes);
    }
    EXPECT_TRUE(traps.empty());
}

TEST_F(PackageOpenerTest, sims2PackIsAddedToDownloadsAndItsSkinOpensInTheBuilder)
{
    installChain(0);
    // A .sims2pack holding one skin, placed under home and opened like a package.
    const std::string download = put(dir.file("home/Maid Pack.sims2pack"),
                                     app::intake::writeSims2Pack({{"maid.package", skinPackage(SkinSpec{})}}));
    std::string chosen;
    // The list of skins to add is confirmed with Yes; the builder's handler then reads which skin
    // it got.
    tests::whenShown<app::intake::frmAddSkins>([](app::intake::frmAddSkins& list) {
        QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("cmdYes")), Qt::LeftButton);
    });
    readChosenSkinThenClose(chosen);
    openPackageFile(nullptr, download);
    // The skin is unpacked into a Downloads folder named after the pack, and that path is chosen.
    EXPECT_EQ(chosen, downloads() + "/Maid Pack/maid.package");
    EXPECT_TRUE(scripted.records().empty());
    EXPECT_TRUE(traps.empty());
}

TEST_F(PackageOpenerTest, skinThePickerWouldRefuseOpensTheBuilderWithoutIt)
{
    SkinSpec child;
    // These properties make a skin the picker refuses. The builder still opens, with an empty skin
    // box, after one message.
    child.properties = {builder_test::number("outfit", 8), builder_test::number("age", 2)};
    const std::string skin = put(downloads() + "/child.package", skinPackage(child));
    std::string chosen = "not read";
    readChosenSkinThenClose(chosen);
    openPackageFile(nullptr, skin);
    EXPECT_EQ(chosen, "");
    ASSERT_EQ(scripted.records().size(), 1u);
    EXPECT_EQ(scripted.records()[0].title, "Invalid Skin File Selected");
}

TEST_F(PackageOpenerTest, replacementOpensItsPreview)
{
    SkinSpec skin;
    skin.textures = {{"raw", 1}};
    put(downloads() + "/maid.package", skinPackage(skin));
    const std::string replacement = install("Gladewick_Female_Maid.package");
    QRgb corner = 0;
    tests::whenShown<frmView>([&](frmView& view) {
        // The corner pixel is read while the preview is shown, then the view is rejected so the
        // opener returns.
        corner = view.previewImage().pixel(0, 0);
        view.reject();
    });
    openPackageFile(nullptr, replacement);
    EXPECT_EQ(corner, qRgb(0x7f, 0x7f, 0x7f));  // the fixture's grey texture
    EXPECT_TRUE(scripted.records().empty());
}

TEST_F(PackageOpenerTest, otherAndDamagedPackagesAreToldInAMessage)
{
    const std::string hair = put(downloads() + "/hair.package",
                                 diagnostics_test::otherToolPackage({diagnostics_test::kFemaleMaidMesh}));
    std::string cut = skinPackage(SkinSpec{});
    // Half of a valid skin package, cut off mid-file, to be reported as damaged.
    cut.resize(cut.size() / 2);
    const std::string damaged = put(downloads() + "/cut.package", cut);
    // A file starting with the ZIP signature, which the message is expected to name as a ZIP
    // archive.
    const std::string zip = put(downloads() + "/x.package", std::string("PK\x03\x04", 4) + std::string(100, 'z'));
    const std::string fifo = downloads() + "/fifo.package";
    // A named pipe with a package name and no writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    openPackageFile(nullptr, hair);
    openPackageFile(nullptr, damaged);
    openPackageFile(nullptr, zip);
    openPackageFile(nullptr, fifo);  // refused before it is opened: opening it would wait for good
    openPackageFile(nullptr, downloads() + "/gone.package");
    // One message per call, in call order: hair, cut, zip, fifo and the missing file, so
    // records[3] is the fifo.
    ASSERT_EQ(scripted.records().size(), 5u);
    EXPECT_EQ(scripted.records()[2].title, "Not A Sims 2 Package");
    EXPECT_NE(scripted.records()[2].text.find("a ZIP archive"), std::string::npos);
    EXPECT_EQ(scripted.records()[3].title, "Not A Sims 2 Package");
    EXPECT_EQ(scripted.records()[4].title, "File Not Found");
    EXPECT_NE(scripted.records()[4].text.find(downloads() + "/gone.package"), std::string::npos);
    EXPECT_EQ(scripted.records()[0].title, "Not A Skin Or Replacement Package");
    // The message counts the hair package's entries by type, here its one mesh.
    EXPECT_NE(scripted.records()[0].text.find("1 of type AC4F8687 (mesh data)"), std::string::npos);
    EXPECT_EQ(scripted.records()[1].title, "Damaged Package File");
    EXPECT_EQ(scripted.records()[1].icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(traps.empty());
    // No window may stay open after any of the five messages.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

} // namespace
