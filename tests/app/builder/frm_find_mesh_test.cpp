// The custom mesh search window: its result and its progress bar.
#include "app/builder/frm_find_mesh.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/builder/skin_resolution.hpp"
#include "tests/builder/builder_fixture.hpp"
#include "tests/support/package_builder.hpp"

namespace {

using app::builder::frmFindMesh;
using app::builder::MeshSearchRequest;

// Search requests are built from the Downloads folder and the default chain's shape key. The
// helper writes mesh packages whose key differs, so they never match.
class FindMeshWindowTest : public builder_test::BuilderTest {
protected:
    MeshSearchRequest request() const
    {
        const ResourceKey& shape = builder_test::defaultChain().shape;
        return {downloads(), shape.GroupID, shape.InstanceID, shape.ResourceID};
    }
    void putOtherMeshes(int count)
    {
        ResourceKey other = builder_test::defaultChain().shape;
        // Only InstanceID is changed, so these packages match the shape in group and resource ids
        // but never as a whole key.
        other.InstanceID = test_support::storedId("00000BAD");
        for (int i = 0; i < count; ++i)
            put(downloads() + "/other" + std::to_string(100 + i) + ".package",
                builder_test::customMeshPackage(other, {"mesh"}));
    }
    static QRgb red() { return qRgb(255, 0, 0); }
};

TEST_F(FindMeshWindowTest, emptyDownloadsClosesAtOnceWithoutAResult)
{
    // With no Downloads folder the dialog ends at once as accepted, with no package name and the
    // bar still white.
    std::filesystem::remove_all(downloads());
    frmFindMesh window(request());
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(window.meshPackageName(), "");
    EXPECT_EQ(window.statusImage().pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(FindMeshWindowTest, barAdvancesOverFilesThatDoNotMatch)
{
    putOtherMeshes(24);  // step 1: the bar is drawn after every file, the last time full
    frmFindMesh window(request());
    window.exec();
    EXPECT_EQ(window.meshPackageName(), "");
    const QImage& bar = window.statusImage();
    // A red bottom-right pixel shows the bar was drawn across its whole width after the last of
    // the 24 files.
    EXPECT_EQ(bar.pixel(bar.width() - 1, bar.height() - 1), red());
}

TEST_F(FindMeshWindowTest, firstMatchWinsAndItsMeshIsStored)
{
    putOtherMeshes(3);
    // Put in the zz subfolder; the bar check below expects the three other files to be passed over
    // before this one is reached.
    const std::string match = put(downloads() + "/zz/custom.package",
                                  builder_test::customMeshPackage(builder_test::defaultChain().shape,
                                                                  {"custom mesh body"}, true));
    frmFindMesh window(request());
    window.exec();
    EXPECT_EQ(window.meshPackageName(), match);
    // The matching package's mesh data is written to the temporary mesh path.
    EXPECT_EQ(test_support::readFile(app::builder::meshTempPath()), "custom mesh body");
    // Three of four files were passed over: the bar reached three quarters.
    const QImage& bar = window.statusImage();
    // For a 200-pixel-wide bar, reached is 150: pixel 149 must be red and pixel 151 still white.
    const int reached = bar.width() * 3 / 4;
    EXPECT_EQ(bar.pixel(reached - 1, 5), red());
    EXPECT_EQ(bar.pixel(reached + 1, 5), qRgb(255, 255, 255));
}

} // namespace
