// The grid's thumbnails: drawn once, kept in the index, and drawn again
// when the skin's mesh changes, goes or arrives.
#include "app/skin_index/skin_thumbnails.hpp"

#include <filesystem>

#include "core/resources/resource_writers.hpp"
#include "tests/builder/builder_fixture.hpp"
#include "tests/core/resources/geometry_fixture.hpp"

namespace builder_test {
namespace {

using app::skin_index::SkinIndex;
using app::skin_index::ThumbnailMaker;

class SkinThumbnailsTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        put(dataPath + "/Downloads/maid.package", skinPackage(SkinSpec{}));
        putMesh(geometry_test::quadWithShadow(4));
    }
    /// The custom mesh of the maid's shape, below Downloads.
    void putMesh(const core::resources::GeometryData& mesh)
    {
        put(meshPath(), customMeshPackage(defaultChain().shape, {core::resources::writeGeometryDataResource(mesh)}));
    }
    std::string meshPath() const { return downloads() + "/Meshes/maid_mesh.package"; }
    std::string cacheFile() const { return dir.file("cache/skins.sqlite"); }
};

TEST_F(SkinThumbnailsTest, KeptUntilTheMeshChangesGoesOrComesBack)
{
    SkinIndex index(cacheFile());
    index.refresh(dataPath);
    auto meshes = std::make_shared<app::builder::SkinMeshResolver>(downloads());
    ThumbnailMaker maker(index, dataPath, meshes);
    const app::skin_index::Thumbnail first = maker.thumbnail("Downloads/maid.package");
    EXPECT_TRUE(first.dressed);
    EXPECT_FALSE(first.png.empty());
    EXPECT_EQ(first.note, "");
    EXPECT_EQ(maker.thumbnail("Downloads/maid.package").png, first.png);
    {
        // Another opening takes it from the index.
        SkinIndex again(cacheFile());
        ThumbnailMaker second(again, dataPath, std::make_shared<app::builder::SkinMeshResolver>(downloads()));
        EXPECT_EQ(second.thumbnail("Downloads/maid.package").png, first.png);
        EXPECT_EQ(second.made(), 0u);
    }
    EXPECT_EQ(maker.made(), 1u);

    // The mesh grows wider: the same skin is drawn again on it.
    core::resources::GeometryData wider = geometry_test::quadWithShadow(4);
    wider.elements[0] = geometry_test::element(core::resources::ElementKind::Position,
                                               core::resources::ValueFormat::ThreeFloats,
                                               geometry_test::floats({0, 0, 0, 2, 0, 0, 2, 0, 2, 0, 0, 2}));
    putMesh(wider);
    index.refresh(dataPath);
    maker.beginBatch();
    const app::skin_index::Thumbnail redrawn = maker.thumbnail("Downloads/maid.package");
    EXPECT_EQ(maker.made(), 2u);
    EXPECT_TRUE(redrawn.dressed);
    EXPECT_NE(redrawn.png, first.png);

    // The mesh goes: the texture sheet, saying why.
    std::filesystem::remove(meshPath());
    index.refresh(dataPath);
    maker.beginBatch();
    const app::skin_index::Thumbnail sheet = maker.thumbnail("Downloads/maid.package");
    EXPECT_FALSE(sheet.dressed);
    EXPECT_EQ(sheet.note, app::skin_index::sheetNote("The mesh package for the selected skin was not found."));
    EXPECT_EQ(maker.thumbnail("Downloads/maid.package").note, sheet.note);  // kept with its reason
    EXPECT_EQ(maker.made(), 3u);

    // And comes back: the figure again.
    putMesh(geometry_test::quadWithShadow(4));
    index.refresh(dataPath);
    maker.beginBatch();
    EXPECT_EQ(maker.thumbnail("Downloads/maid.package").png, first.png);
    EXPECT_EQ(maker.made(), 4u);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

} // namespace
} // namespace builder_test
