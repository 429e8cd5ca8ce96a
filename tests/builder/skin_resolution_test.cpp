/*
 * Tests SkinResolver, which opens a skin package, follows its references to a mesh, fills the text
 * boxes, writes temporary mesh and material files, and stops with a message of its own at each
 * broken link. installChain, from the fixture, sets up the game packages the chain is read from,
 * and ChainParts switch off single links of that chain. A resolver built with a callback hands it
 * a MeshSearchRequest when the mesh is not found in the installed packages. Later tests check that
 * a failed open clears what an earlier success left, that damaged skins reach the error trap, and
 * the validity check against an NPC's age and gender.
 */
#include "app/builder/skin_resolution.hpp"

#include <filesystem>

#include "core/catalogue/npc_table.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace builder_test {
namespace {

using app::builder::SkinResolver;
using Parts = ChainParts;

class SkinResolutionTest : public BuilderTest {
protected:
    // Every call writes the same maid_skin.package path, so a later call replaces the earlier
    // skin. Tests rely on this to reopen a different recipe under one name.
    std::string skin(const SkinSpec& recipe = {}) { return put(downloads() + "/maid_skin.package", skinPackage(recipe)); }
};

TEST_F(SkinResolutionTest, GameMeshFillsBoxesAndTemporaryFiles)
{
    installChain(0);
    SkinSpec recipe;
    // Format 6 fills the bump box, format 7 fills neither box, and formats 5 and 1 compete for the
    // texture box.
    recipe.textures = {{"first_txtr", 5}, {"bump_txtr", 6}, {"second_txtr", 1}, {"other_format", 7}};
    SkinResolver resolver;
    resolver.msOpenSkinFile(skin(recipe));

    EXPECT_TRUE(resolver.succeeded());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(traps.empty());
    const auto& boxes = resolver.boxes();
    // The mesh package box is gstrSims2Path followed by the package's path inside the game folder.
    EXPECT_EQ(boxes.txtMeshPackage, gstrSims2Path + "TSData/Res/Sims3D/Sims03.package");
    EXPECT_EQ(boxes.txtMeshType, "Maxis Mesh - Sims 2");
    EXPECT_EQ(boxes.txtMeshName, "afBodyMaid");
    EXPECT_EQ(boxes.txtTextureFile, "second_txtr");  // the last of formats 5 and 1
    EXPECT_EQ(boxes.txtBUMPfile, "bump_txtr");
    // The game stores its mesh compressed; the temporary file is plain.
    EXPECT_EQ(test_support::readFile(app::builder::meshTempPath()),
              core::resources::writeGeometryData("afBodyMaid", "geometry"));
    EXPECT_EQ(test_support::readFile(app::builder::txmtTempPath()), "TXMT body of the skin");
}

TEST_F(SkinResolutionTest, BaseGameWinsAndMissingExpansionsAreNotSearched)
{
    // With the expansion path set to kNotFound, the chain set up by installChain(1) cannot be
    // used, and the not-found text shows.
    installChain(1);
    gstrUniversityPath = kNotFound;  // its packages are loaded but must be ignored
    // The callback answers every search with an empty path, so no mesh is found anywhere.
    SkinResolver resolver([](const app::builder::MeshSearchRequest&) { return std::string(); });
    resolver.msOpenSkinFile(skin());
    EXPECT_EQ(resolver.boxes().txtMeshPackage, app::builder::kMeshNotFoundText);

    gstrUniversityPath = dir.file("game/university") + "/";
    // The same resolver is reused; each open recomputes every box from the current paths.
    resolver.msOpenSkinFile(skin());
    EXPECT_EQ(resolver.boxes().txtMeshType, "Maxis Mesh - Sims 2 University");
    EXPECT_EQ(resolver.boxes().txtMeshPackage, gstrUniversityPath + "TSData/Res/3D/Sims03.package");

    // Once the chain is reinstalled for install 0, the same skin resolves to the base game mesh
    // type.
    installChain(0);
    resolver.msOpenSkinFile(skin());
    EXPECT_EQ(resolver.boxes().txtMeshType, "Maxis Mesh - Sims 2");
}

// Each case removes one link. The resolver stops there with exactly one message, a Critical icon
// and an empty mesh package box. A node without a mesh link and missing mesh data share the same
// GMDC message.
TEST_F(SkinResolutionTest, EachBrokenLinkStopsWithItsMessage)
{
    struct Case {
        const char* name;
        SkinSpec recipe;
        Parts parts;
        std::string message;
    };
    SkinSpec noDefinition;
    noDefinition.skinDefinition = false;
    SkinSpec noShape;
    noShape.shapeReference = false;
    Parts noMap, noEntry, noNode, noLink, noMesh;
    noMap.nameMap = false;
    noEntry.nameEntry = false;
    noNode.node = false;
    noLink.nodeLink = false;
    noMesh.mesh = false;
    const Case cases[] = {
        {"no SKIN definition", noDefinition, {}, "Skin Load Failure: SKIN file def not found!"},
        {"no shape reference", noShape, {}, "Skin Load Failure: SHPE link not found!"},
        {"no name map", {}, noMap, "Mesh Load Failure: NMAP not found!"},
        {"node name not in map", {}, noEntry, "Mesh Load Failure: GMND name not found!"},
        {"no node", {}, noNode, "Mesh Load Failure: GMND not found!"},
        {"node without mesh link", {}, noLink, "Mesh Load Failure: GMDC not found!"},
        {"no mesh data", {}, noMesh, "Mesh Load Failure: GMDC not found!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The chain is reinstalled for every case, so only this case's part is missing and no
        // earlier case leaks through.
        installChain(0, defaultChain(), c.parts);
        messages.shown.clear();
        SkinResolver resolver;
        resolver.msOpenSkinFile(skin(c.recipe));
        EXPECT_FALSE(resolver.succeeded());
        EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
        EXPECT_EQ(messages.icons.back(), platform::MessageIcon::Critical);
        EXPECT_TRUE(resolver.boxes().txtMeshPackage.empty());
    }
    EXPECT_TRUE(traps.empty());
}

// The first open succeeds. The second skin, with two materials, fails after its mesh was stored:
// the title and a detail give the count, the icon is Exclamation, every box is emptied and both
// temporary files are deleted.
TEST_F(SkinResolutionTest, AStopClearsWhatAnEarlierSkinResolvedAndTwoMaterialsSayWhy)
{
    installChain(0);
    SkinResolver resolver;
    resolver.msOpenSkinFile(skin());
    ASSERT_TRUE(resolver.succeeded());
    ASSERT_EQ(resolver.boxes().txtMeshName, "afBodyMaid");

    // The second skin stops after its mesh was stored: nothing of either
    // skin stays on show or on disk to be saved.
    SkinSpec recipe;
    recipe.materials = 2;
    resolver.msOpenSkinFile(skin(recipe));
    EXPECT_FALSE(resolver.succeeded());
    EXPECT_EQ(messages.shown, std::vector<std::string>{"FATAL ERROR: TXMT NOT FOUND!"});
    EXPECT_EQ(messages.details,
              std::vector<std::string>{"The skin has 2 materials (TXMT); only skins with one material can be used."});
    EXPECT_EQ(messages.icons.back(), platform::MessageIcon::Exclamation);
    EXPECT_EQ(resolver.boxes().txtMeshPackage, "");
    EXPECT_EQ(resolver.boxes().txtMeshName, "");
    EXPECT_EQ(resolver.boxes().txtTextureFile, "");
    EXPECT_FALSE(std::filesystem::exists(app::builder::meshTempPath()));
    EXPECT_FALSE(std::filesystem::exists(app::builder::txmtTempPath()));

    // No material at all keeps the message without a detail.
    recipe.materials = 0;
    resolver.msOpenSkinFile(skin(recipe));
    // Messages are not cleared between opens: the zero-material skin adds a second title but no
    // second detail, so the counts are 2 and 1.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.details.size(), 1u);
}

TEST_F(SkinResolutionTest, MissingMeshMarksBoxesAndShowsReload)
{
    installChain(0);
    SkinResolver resolver;
    resolver.msOpenSkinFile(skin());
    ASSERT_TRUE(resolver.succeeded());

    SkinSpec other;
    // An instance ID that the installed chain does not hold forces the search through the
    // callback.
    other.shape.InstanceID = test_support::storedId("0BADF00D");
    app::builder::MeshSearchRequest asked;
    // The callback records the request it receives and returns an empty path, so the search finds
    // nothing.
    SkinResolver searching([&](const app::builder::MeshSearchRequest& request) {
        asked = request;
        return std::string();
    });
    searching.msOpenSkinFile(skin(other));
    // The request names the Downloads folder under dataPath, together with the instance and
    // resource IDs of the skin's shape reference.
    EXPECT_EQ(asked.meshPath, dataPath + "/Downloads");
    EXPECT_EQ(asked.instanceId, other.shape.InstanceID);
    EXPECT_EQ(asked.resourceId, other.shape.ResourceID);
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Mesh Package Not Found: The mesh package for the selected skin was not found.\n"});
    EXPECT_EQ(messages.details, std::vector<std::string>{"Put the package that holds this skin's mesh anywhere below " +
                                                         dataPath + "/Downloads, then press \"Reload Skin\"."});
    EXPECT_EQ(searching.boxes().txtMeshPackage, "*** ERROR MESH NOT FOUND ***");
    EXPECT_TRUE(searching.reloadVisible());
    EXPECT_FALSE(searching.succeeded());
}

// No game chain is installed here. The mesh comes only from a package under Downloads/Meshes built
// for the skin's shape, so the default resolver must search Downloads on its own. The temporary
// mesh file holds exactly the stored geometry bytes.
TEST_F(SkinResolutionTest, CustomMeshFromDownloads)
{
    SkinSpec recipe;
    recipe.shape.InstanceID = test_support::storedId("0C0570A1");
    const std::string mesh = core::resources::writeGeometryData("customBody", "custom geometry");
    const std::string meshPackage = put(downloads() + "/Meshes/custom_body.package", customMeshPackage(recipe.shape, {mesh}, true));
    SkinResolver resolver;
    resolver.msOpenSkinFile(skin(recipe));
    EXPECT_TRUE(resolver.succeeded());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(resolver.boxes().txtMeshPackage, meshPackage);
    EXPECT_EQ(resolver.boxes().txtMeshType, "User Made Custom Mesh");
    EXPECT_EQ(resolver.boxes().txtMeshName, "customBody");
    EXPECT_EQ(test_support::readFile(app::builder::meshTempPath()), mesh);
}

// With the marker present, the name's length byte follows the marker and 8 more bytes: "\x04" then
// "mesh" gives "mesh". Without the marker, the length byte sits at offset 17. Input too short for
// either form gives an empty name.
TEST(MeshName, ReadAfterTheMarkerOrFromTheStartWithoutIt)
{
    std::string withMarker = std::string("xx\x0b") + "cSGResource" + "ABCDEFGH" + "\x04" + "mesh" + "rest";
    EXPECT_EQ(app::builder::meshNameFromBody(withMarker), "mesh");
    // Eighteen bytes, the last of which (offset 17) is the length 3, so the 3 bytes after it,
    // "abc", are read.
    std::string without(18, 'z');
    without[17] = 3;
    EXPECT_EQ(app::builder::meshNameFromBody(without + "abcdef"), "abc");
    EXPECT_EQ(app::builder::meshNameFromBody("short"), "");
    // A length past the end gives what is there.
    EXPECT_EQ(app::builder::meshNameFromBody(std::string("cSGResource12345678\xff") + "ab"), "ab");
}

// A separate suite name for the validity tests, with the same fixture and skin helper.
class SkinValidTest : public SkinResolutionTest {};

// mfblnSkinValid compares the skin's age and gender values with gflngGetNPCage and
// gflngGetNPCgender for the NPC. Age 72 passes for NPC 0 but fails for the teen and the elder, and
// age 4 passes for the teen. Gender 3 fails for both adults, and gender 1 fails for the adult man.
// A skin with no properties passes, and 8 + 256 fails.
TEST_F(SkinValidTest, AgeBitAndExactGenderAgainstTheNpc)
{
    // NPC 0 Female Maid is an adult woman; find a teen and an elder too.
    struct Case {
        std::vector<core::resources::PropertySpec> properties;
        std::int32_t npc;
        const char* refusal;  // empty: valid
    };
    const char* kAge = "Invalid Selection: The skin selected is not the appropriate age for the selected NPC.";
    const char* kGender = "Invalid Selection: The skin selected is not the appropriate gender for the selected NPC.";
    std::int32_t teen = -1, elder = -1, adultMan = -1;
    // The first codes found with age 4, age 16, and age 8 with gender 2 stand in for a teen, an
    // elder and an adult man, so the cases follow the catalogue as it is.
    for (const std::int32_t code : core::catalogue::allNpcCodes()) {
        if (gflngGetNPCage(code) == 4 && teen < 0)
            teen = code;
        if (gflngGetNPCage(code) == 16 && elder < 0)
            elder = code;
        if (gflngGetNPCage(code) == 8 && gflngGetNPCgender(code) == 2 && adultMan < 0)
            adultMan = code;
    }
    ASSERT_GE(teen, 0);
    ASSERT_GE(elder, 0);
    const Case cases[] = {
        {{number("age", 72), number("gender", 1)}, 0, ""},
        {{number("age", 72)}, teen, kAge},
        {{number("age", 72)}, elder, kAge},
        {{number("age", 4)}, teen, ""},
        {{number("gender", 1)}, 0, ""},
        {{number("gender", 3)}, 0, kGender},
        {{number("gender", 3)}, adultMan, kGender},
        {{number("gender", 1)}, adultMan, kGender},
        {{number("age", 8 + 256)}, 0, kAge},  // no byte value fits
        {{}, 0, ""},
        // Every value in order, the first that fails stops it.
        {{number("age", 8), number("age", 2)}, 0, kAge},
        {{number("gender", 2), number("age", 2)}, 0, kGender},
    };
    installChain(0);
    for (const auto& c : cases) {
        SkinSpec recipe;
        recipe.properties = c.properties;
        SkinResolver resolver;
        resolver.msOpenSkinFile(skin(recipe));
        // Cleared after opening, so only messages from the validity check are compared.
        messages.shown.clear();
        const bool expected = std::string(c.refusal).empty();
        EXPECT_EQ(resolver.mfblnSkinValid(c.npc), expected) << c.npc;
        EXPECT_EQ(messages.shown, expected ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
    }
}

} // namespace
} // namespace builder_test

namespace builder_test {
namespace {

// Three damaged forms of a good skin: its first 50 bytes, its first half, and a whole file whose
// index count is 0x7fffffff, far more entries than the file holds. Each must fail and raise a
// trap.
TEST_F(SkinResolutionTest, DamagedSkinPackagesReachTheTrapAndNeverSucceed)
{
    installChain(0);
    const std::string whole = skinPackage({});
    std::string badIndex = whole;
    test_support::putLong(badIndex, test_support::PackageBuilder::kIndexCountAt, 0x7fffffff);
    const std::string cases[] = {whole.substr(0, 50), whole.substr(0, whole.size() / 2), badIndex};
    for (const auto& bytes : cases) {
        // Traps are cleared for each case, so each case must raise its own.
        traps.clear();
        SkinResolver resolver;
        resolver.msOpenSkinFile(put(downloads() + "/damaged.package", bytes));
        EXPECT_FALSE(resolver.succeeded());
        EXPECT_FALSE(traps.empty());
    }
}

// The mesh package is cut to 100 bytes after installChain. The open then comes up short on
// reading, the trap names msOpenSkinFile with the reader's error, and gstrErrData names the cut
// file.
TEST_F(SkinResolutionTest, GamePackageCutShortAfterStartUpEndsInTheErrorReportNamingIt)
{
    installChain(0);
    // A game update truncates the mesh package while the program runs: the
    // mesh body is read only now, and the read comes up short.
    const std::string meshes = dir.file("game_0_2");
    std::filesystem::resize_file(meshes, 100);
    SkinResolver resolver;
    resolver.msOpenSkinFile(skin());
    ASSERT_EQ(traps, std::vector<std::string>{"msOpenSkinFile: Input past end of file"});
    EXPECT_EQ(gstrErrData, "Filename = " + meshes);
    EXPECT_FALSE(resolver.succeeded());
}

} // namespace
} // namespace builder_test
