// The preview and details windows, opened the way the manage and set
// windows open them: FileName set, then shown.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/builder_pictures.hpp"
#include "app/diagnostics/frm_rep_pack_details.hpp"
#include "app/diagnostics/frm_view.hpp"
#include "core/resources/resource_writers.hpp"
#include "core/resources/texture.hpp"
#include "tests/app/builder/screenshot.hpp"
#include "tests/app/window_focus.hpp"
#include "tests/diagnostics/diagnostics_fixture.hpp"
#include "tests/platform/image_fixtures.hpp"
#include "tests/support/package_builder.hpp"

namespace {

using app::diagnostics::frmRepPackDetails;
using app::diagnostics::frmView;
using builder_test::skinPackage;
using builder_test::SkinSpec;
using diagnostics_test::ReplacementContents;

class ViewerWindowTest : public diagnostics_test::DiagnosticsTest {
protected:
    template <class Window>
    void openOn(Window& window, const std::string& package)
    {
        // The name is set before show is called, so the package is already known while the window
        // is being shown.
        window.setFileName(package);
        window.show();
        // Runs the events the window queued while showing, so their results and any message boxes
        // exist before the test checks them.
        QApplication::processEvents();
    }
};

// The preview image is 512 by 512 here, as the pixel checks at 0 and 511 show.
TEST_F(ViewerWindowTest, previewDrawsTheSkinTextureStretched)
{
    SkinSpec skin;
    skin.textures = {{"raw", 1}};
    // The skin goes into Downloads as maid.package, and the replacement package that install makes
    // refers to it by that name, as the details test confirms with its skinPackageText check.
    put(downloads() + "/maid.package", skinPackage(skin));
    frmView view;
    EXPECT_EQ(view.windowTitle().toStdString(), "Selected File Preview");
    openOn(view, install("Gladewick_Female_Maid.package"));
    // The fixture's raw texture is one grey (7F) everywhere.
    EXPECT_EQ(view.previewImage().pixel(0, 0), qRgb(0x7f, 0x7f, 0x7f));
    // Checking opposite corners of the 512 square shows that the texture covers the whole preview,
    // not only its own size at the top left.
    EXPECT_EQ(view.previewImage().pixel(511, 511), qRgb(0x7f, 0x7f, 0x7f));
    // A readable skin raises no message box.
    EXPECT_TRUE(messages.shown.empty());
    tests::screenshot(view, QStringLiteral("frmView"));
    // Clicking cmdExit must hide the window.
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(ViewerWindowTest, previewStartsWithTheFocusOnItsFirstButton)
{
    // The 3D button is enabled only once the package is read, after the
    // window has taken the focus.
    put(downloads() + "/maid.package", skinPackage(SkinSpec{}));
    frmView view;
    view.setFileName(install("Gladewick_Female_Maid.package"));
    // The package is read after activation, so the focus has already landed by the time the 3D
    // button becomes enabled, and it cannot jump to that button.
    ASSERT_NO_FATAL_FAILURE(tests::activate(view));
    QApplication::processEvents();
    EXPECT_EQ(tests::focusName(), "cmd3DPreview");
}

TEST_F(ViewerWindowTest, previewIsUprightWithItsColoursInEveryFormat)
{
    // The replacement package is installed once, because it always names the same skin file. Each
    // pass below only rewrites maid.package in Downloads.
    const std::string package = install("Gladewick_Female_Maid.package");
    for (const auto& c : image_test::redOverBlueInEveryFormat()) {
        SCOPED_TRACE(c.what);
        test_support::PackageBuilder skin;
        // The package holds just one texture resource of 8 by 8 pixels, built in the case's format
        // from its red-over-blue image. The resource key strings are passed on as they are.
        skin.add("1C4A276C", "7FEFFF43", "00000100",
                 core::resources::writeTextureResource("t", 8, 8, c.format, 1, {{{0, c.image, ""}}}));
        skin.writeTo(downloads() + "/maid.package");
        // A fresh window for each format keeps one format's image from being carried into the next
        // check.
        frmView view;
        openOn(view, package);
        // A point near the top must be red and one near the bottom blue, so a flipped image fails
        // here, and so do swapped red and blue channels.
        EXPECT_EQ(view.previewImage().pixel(256, 10), qRgb(255, 0, 0));
        EXPECT_EQ(view.previewImage().pixel(256, 500), qRgb(0, 0, 255));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ViewerWindowTest, previewOfASkinWithoutTexturesShowsTheNoPreviewPicture)
{
    SkinSpec skin;
    // The skin's only texture is named "odd". The window must not draw it and must fall back to
    // the stock picture.
    skin.textures = {{"odd", 3}};
    put(downloads() + "/maid.package", skinPackage(skin));
    frmView view;
    openOn(view, install("Gladewick_Female_Maid.package"));
    // The no-preview picture is scaled to the preview's 512 by 512 size before it is compared, so
    // the centre pixels line up.
    const QImage expected = app::builder::noPreviewPicture().scaled(512, 512);
    EXPECT_EQ(view.previewImage().pixel(256, 256), expected.pixel(256, 256));
}

TEST_F(ViewerWindowTest, previewMessageLeavesTheWindowOpenAndEmpty)
{
    ReplacementContents noRecord;
    // With no records, the installed replacement package is the corrupt one in the second case.
    noRecord.records = 0;
    const struct {
        const char* what;
        std::string package;
        std::string shown;
        bool meshShowable;  // the package's own mesh can still be shown in 3D
    } cases[] = {
        {"skin not found", install("Gladewick_Female_Maid.package"), "CRITICAL ERROR: Skin package file not found!!!",
         true},
        {"corrupt", install("Gladewick_Male_Maid.package", noRecord), "CRITICAL ERROR: Package file corrupt!!!", false},
        {"missing", savedSims() + "/Gladewick_Gone.package",
         "Replacement Package Not Found!: The replacement package:\r\n" + savedSims() +
             "/Gladewick_Gone.package\r\nwas not found.",
         false},
    };
    // Each case gets its own window, and the message list is emptied first. The equality check
    // then demands exactly that case's one box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        frmView view;
        openOn(view, c.package);
        EXPECT_EQ(messages.shown, std::vector<std::string>{c.shown});
        EXPECT_TRUE(view.isVisible());
        // The centre pixel stays black, because nothing is drawn after the message.
        EXPECT_EQ(view.previewImage().pixel(256, 256), qRgb(0, 0, 0));
        // Only the first case keeps the 3D button enabled.
        EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("cmd3DPreview"))->isEnabled(), c.meshShowable);
    }
}

TEST_F(ViewerWindowTest, detailsShowDateAndSkinOrStayEmptyOnACorruptPackage)
{
    frmRepPackDetails details;
    EXPECT_EQ(details.windowTitle().toStdString(), "NPC Replacement Package Details");
    openOn(details, install("Gladewick_Female_Maid.package"));
    // This is the date text that the window shows for the installed replacement package.
    EXPECT_EQ(details.dateText(), "12/13/2026 10:15:00 AM");
    EXPECT_EQ(details.skinPackageText(), "maid.package");
    tests::screenshot(details, QStringLiteral("frmRepPackDetails"));
    // The key goes to the focused control, or to the window itself when nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &details, Qt::Key_Return);
    EXPECT_FALSE(details.isVisible()) << "Enter presses Exit";

    ReplacementContents noRecord;
    noRecord.records = 0;
    // A second window on a corrupt package. The first half showed no box, so messages.shown should
    // now hold only this window's error, which has no "CRITICAL" prefix, and both fields stay
    // blank.
    frmRepPackDetails corrupt;
    openOn(corrupt, install("Gladewick_Male_Maid.package", noRecord));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"ERROR: Package file corrupt!!!"});
    EXPECT_EQ(corrupt.dateText(), "");
    EXPECT_EQ(corrupt.skinPackageText(), "");
}

} // namespace
