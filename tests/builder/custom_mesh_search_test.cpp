/*
 * Tests findCustomMesh, which walks the Downloads folder named in a request for a package holding
 * the requested shape key and returns that package's path, writing its one mesh body to
 * meshTempPath(). The fixture builds each request from the default chain's shape, so any package
 * made by customMeshPackage(shape, ...) matches, and fillers() adds packages that never match. The
 * cases cover an empty or missing folder, how often the progress callback fires, which match wins,
 * a match that ends the search without a result, and damaged packages gathered into a single
 * message.
 */
#include "app/builder/custom_mesh_search.hpp"

#include <filesystem>

#include "app/builder/skin_resolution.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace builder_test {
namespace {

using app::builder::findCustomMesh;
using app::builder::MeshSearchRequest;

class CustomMeshSearchTest : public BuilderTest {
protected:
    // The shape that the fixture's skin packages also name, so a default SkinSpec package carries
    // the very key being searched for.
    ResourceKey shape = defaultChain().shape;
    // The fields go in the order folder, group, instance and resource; the folder is the field
    // that a test later swaps as meshPath.
    MeshSearchRequest request() const { return {downloads(), shape.GroupID, shape.InstanceID, shape.ResourceID}; }
    /// n packages that do not match, named so that they list before "z...".
    void fillers(int n)
    {
        ResourceKey other = shape;
        // Changing only the instance is enough to make the key differ, so these packages are read
        // but never match.
        other.InstanceID = test_support::storedId("00000BAD");
        for (int i = 0; i < n; ++i)
            put(downloads() + "/a" + std::to_string(1000 + i) + ".package", customMeshPackage(other, {"m"}));
    }
};

TEST_F(CustomMeshSearchTest, EmptyOrMissingFolderFindsNothing)
{
    int calls = 0;
    // Nothing is found and the callback never runs, because no files means no progress to report.
    EXPECT_EQ(findCustomMesh(request(), [&](int, int) { ++calls; }), "");
    MeshSearchRequest missing = request();
    missing.meshPath = dataPath + "/NoSuchFolder";
    EXPECT_EQ(findCustomMesh(missing), "");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(traps.empty());
}

TEST_F(CustomMeshSearchTest, ProgressStepsAreAboutOneTwentyFifth)
{
    struct Case {
        int files;
        int step;
    };
    // With 24 files every file is reported (1/24 … 24/24); with 100 files the reports are (5,100),
    // (10,100) … (100,100), which makes 20 calls.
    for (const Case c : {Case{24, 1}, Case{100, 5}}) {
        std::filesystem::remove_all(downloads());
        fillers(c.files);
        std::vector<std::pair<int, int>> calls;
        EXPECT_EQ(findCustomMesh(request(), [&](int done, int total) { calls.emplace_back(done, total); }), "");
        // The number of calls is files divided by step, and call k reports step*(k+1) done out of
        // all the files.
        ASSERT_EQ(static_cast<int>(calls.size()), c.files / c.step) << c.files;
        for (std::size_t k = 0; k < calls.size(); ++k)
            EXPECT_EQ(calls[k], std::make_pair(c.step * static_cast<int>(k + 1), c.files));
    }
}

TEST_F(CustomMeshSearchTest, FirstMatchInSearchOrderWinsAndSkinsNeverMatch)
{
    fillers(3);
    SkinSpec skin;  // names the same shape but is a skin package
    put(downloads() + "/b_skin.package", skinPackage(skin));
    // A compressed package, so a match is also read through compression. It sits in the folder
    // itself and beats Sub/a_mesh.package even though that name sorts first.
    const std::string first = put(downloads() + "/c_mesh.package", customMeshPackage(shape, {"first mesh"}, true));
    put(downloads() + "/Sub/a_mesh.package", customMeshPackage(shape, {"second mesh"}));
    EXPECT_EQ(findCustomMesh(request()), first);
    EXPECT_EQ(test_support::readFile(app::builder::meshTempPath()), "first mesh");
}

TEST_F(CustomMeshSearchTest, MatchWithoutExactlyOneMeshEndsTheSearch)
{
    // The first match holds two meshes, and b_good is never reached.
    put(downloads() + "/a_two.package", customMeshPackage(shape, {"one", "two"}));
    put(downloads() + "/b_good.package", customMeshPackage(shape, {"good"}));
    EXPECT_EQ(findCustomMesh(request()), "");
    std::filesystem::remove(downloads() + "/a_two.package");
    // A match holding no mesh also returns an empty path.
    put(downloads() + "/a_none.package", customMeshPackage(shape, {}));
    EXPECT_EQ(findCustomMesh(request()), "");
}

TEST_F(CustomMeshSearchTest, DamagedPackagesAreSkippedAndNamedOnceAtTheEnd)
{
    // A failed download (0 bytes), a cut header (24 bytes), an index past the
    // end: none of them ends the search, and one message names all three.
    std::string pastEnd = customMeshPackage(shape, {"m"});
    pastEnd.resize(pastEnd.size() / 2);
    const std::string empty = put(downloads() + "/a_empty.package", "");
    const std::string cut = put(downloads() + "/b_cut.package", std::string(24, 'D'));
    const std::string half = put(downloads() + "/Sub/c_half.package", pastEnd);
    const std::string good = put(downloads() + "/Sub/d_good.package", customMeshPackage(shape, {"good mesh"}));
    EXPECT_EQ(findCustomMesh(request()), good);
    EXPECT_EQ(test_support::readFile(app::builder::meshTempPath()), "good mesh");
    EXPECT_TRUE(traps.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    for (const auto& path : {empty, cut, half})
        EXPECT_NE(messages.shown[0].find(path + ": Input past end of file"), std::string::npos) << messages.shown[0];
    // Messages are recorded as "TITLE: TEXT", so this prefix checks that the box's title is
    // "Damaged Packages".
    EXPECT_EQ(messages.shown[0].rfind("Damaged Packages: ", 0), 0u);

    // Nothing found: still one message, and the search ends normally.
    std::filesystem::remove(good);
    messages.shown.clear();
    // Even with no match, the damaged files are still reported in one box, and no error is
    // trapped.
    EXPECT_EQ(findCustomMesh(request()), "");
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(traps.empty());
}

} // namespace
} // namespace builder_test
