// Bodies stay in the package file until used: what that means when the file
// changes under a loaded package, when a package is saved over its own file,
// and for the entry-by-entry walk that listings use.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/package/package_walk.hpp"
#include "platform/error_trap.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

using test_support::PackageBuilder;

namespace {
struct PackageOnDemandTest : ::testing::Test {
    test_support::TempDir dir;
    test_support::TrapRecorder trap;
    std::string path = dir.file("game.package");

    void SetUp() override
    {
        PackageBuilder()
            .add("AC4F8687", "1C0532FA", "00000001", std::string(5000, 'm'))
            .add("49596978", "1C0532FA", "00000002", "material")
            .add("1C4A276C", "1C0532FA", "00000003", std::string(3000, 't'), true)
            .writeTo(path);
    }
};
} // namespace

TEST_F(PackageOnDemandTest, fileShortenedAfterLoadingFailsOnFirstUseNamingTheFile)
{
    PackageFile package;
    gsOpenPackageFile(path, package);
    ASSERT_TRUE(trap.empty());
    const std::string mesh = package.Resources[0].Data;  // read while the file is whole
    std::filesystem::resize_file(path, 200);              // another program cuts the file

    EXPECT_EQ(package.Resources[0].Data, mesh);  // what was read stays
    EXPECT_EQ(package.Resources[1].Data.size(), 8u);  // the size comes from the index
    const std::string material = platform::guarded<std::string>("modTest", "useBody", std::string(), [&] {
        return package.Resources[1].Data.bytes();
    });
    EXPECT_EQ(material, "");
    ASSERT_EQ(trap.errors().size(), 1u);
    EXPECT_EQ(trap.errors()[0].number, platform::kInputPastEnd);
    EXPECT_EQ(trap.errors()[0].procedure, "useBody");
    EXPECT_EQ(trap.errors()[0].data, "Filename = " + path);
}

TEST_F(PackageOnDemandTest, lookupCopiesShareTheFileAndSavingOverItKeepsEveryBody)
{
    PackageFile package;
    gsOpenPackageFile(path, package);
    std::vector<PackageResource> found;
    ASSERT_EQ(gflngGetPackageFilesOfType(package, found, {gfstr4HexToSimsID("49596978")}), 1);
    EXPECT_EQ(found[0].Data, "material");

    // The writer empties its target first: bodies still in that very file
    // must be read before.
    gsSavePackageFileNoCompB(path, package);
    ASSERT_TRUE(trap.empty());
    PackageFile again;
    gsOpenPackageFile(path, again);
    ASSERT_EQ(again.Resources.size(), 3u);
    EXPECT_EQ(again.Resources[0].Data, std::string(5000, 'm'));
    EXPECT_EQ(again.Resources[1].Data, "material");
    EXPECT_EQ(again.Resources[2].Data, package.Resources[2].Data);
}

// The lists of a package as read are built from its index when first used:
// a copy builds its own, an edit starts from the loaded entries, and the next
// load into the same package replaces whatever the lists held.
TEST_F(PackageOnDemandTest, listsAreBuiltFromTheIndexWhenFirstUsed)
{
    PackageFile package;
    package.Resources.push_back({"old!", "old!", "old!", "old!", "old body", 8});
    gsOpenPackageFile(path, package);
    ASSERT_TRUE(trap.empty());
    ASSERT_NE(package.Resources.deferred(), nullptr);
    EXPECT_EQ(package.Resources.size(), 3u);

    const PackageFile copy = package;
    package.Resources.push_back({"new!", "new!", "new!", "new!", "added", 5});
    ASSERT_EQ(package.Resources.size(), 4u);
    EXPECT_EQ(package.Resources[1].Data, "material");
    EXPECT_EQ(package.Resources[3].Data, "added");
    ASSERT_EQ(copy.Resources.size(), 3u);
    EXPECT_EQ(copy.Resources[2].InstanceID, gfstr4HexToSimsID("00000003"));
    EXPECT_EQ(copy.Index[2].Offset, package.Index[2].Offset);

    PackageBuilder().add("49596978", "00000000", "00000009", "other").writeTo(path + ".2");
    gsOpenPackageFile(path + ".2", package);
    ASSERT_EQ(package.Resources.size(), 1u);
    EXPECT_EQ(package.Resources[0].Data, "other");
    ASSERT_EQ(package.Index.size(), 1u);
    EXPECT_EQ(package.Index[0].InstanceID, gfstr4HexToSimsID("00000009"));
}

TEST_F(PackageOnDemandTest, walkGivesWhatAWholeReadGivesAndRefusesWhatItRefuses)
{
    PackageFile whole;
    gsOpenPackageFile(path, whole);
    core::package::PackageWalk walk(path);
    ASSERT_TRUE(walk.ok());
    EXPECT_EQ(walk.header().IndexCount, 3);
    IndexEntry entry;
    PackageResource resource;
    std::size_t k = 0;
    for (; walk.next(entry, resource); ++k) {
        ASSERT_LT(k, whole.Resources.size());
        EXPECT_EQ(entry.InstanceID, whole.Index[k].InstanceID);
        EXPECT_EQ(entry.Offset, whole.Index[k].Offset);
        EXPECT_EQ(resource.Data.head(6), whole.Resources[k].Data.substr(0, 6));
        EXPECT_EQ(resource.Data, whole.Resources[k].Data);
    }
    EXPECT_EQ(k, 3u);

    // A count the file cannot hold, and a body past the end: refused before
    // anything is handed out, under the whole read's name.
    std::string bytes = PackageBuilder().add("49596978", "00000000", "00000001", "x").build();
    test_support::putLong(bytes, PackageBuilder::kIndexCountAt, 2000000000);
    test_support::writeFile(path, bytes);
    EXPECT_FALSE(core::package::PackageWalk(path).ok());
    bytes = PackageBuilder()
                .add("49596978", "00000000", "00000001", "x")
                .add("49596978", "00000000", "00000002", "yy")
                .build();
    test_support::putLong(bytes, 96 + 3 + 24 + 20, 1000);  // the index follows both bodies; second entry's size
    test_support::writeFile(path, bytes);
    core::package::PackageWalk damaged(path);
    EXPECT_FALSE(damaged.ok());
    EXPECT_FALSE(damaged.next(entry, resource));
    ASSERT_EQ(trap.errors().size(), 2u);
    for (const auto& error : trap.errors()) {
        EXPECT_EQ(error.procedure, "gsOpenPackageFile");
        EXPECT_EQ(error.number, platform::kInputPastEnd);
        EXPECT_EQ(error.data, "Filename = " + path);
    }
}

TEST(ResourceData, readsLikeTheStringItStandsFor)
{
    const ResourceData held = std::string("GMDC\0body", 9);
    EXPECT_EQ(held.size(), 9u);
    EXPECT_EQ(held[4], '\0');
    EXPECT_EQ(held.find("body"), 5u);
    EXPECT_EQ(held.compare(0, 4, "GMDC"), 0);
    EXPECT_EQ(std::string(held.begin(), held.end()), held.bytes());
    EXPECT_EQ(held.head(4), "GMDC");
    ResourceData assigned;
    assigned = "text";
    EXPECT_EQ(assigned, "text");
    EXPECT_EQ(assigned, std::string("text"));
    EXPECT_FALSE(assigned == held);
}
