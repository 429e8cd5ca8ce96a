// The demo game checked with the program's own readers: the registry leads
// to the folders, every game mesh chain and every skin resolves by hand as
// the builder resolves it, the skins carry what the picker needs and their
// textures decode to the picture that was drawn.
#include "demo/demo_environment.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/catalogue/npc_table.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/resources/property_set.hpp"
#include "core/resources/replacement_record.hpp"
#include "core/resources/scenegraph.hpp"
#include "core/resources/texture.hpp"
#include "demo/demo_skins.hpp"
#include "platform/error_trap.hpp"
#include "platform/program_folder.hpp"
#include "platform/wine_prefix.hpp"
#include "platform/winfs.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;

// Converts a hex text ID into the form the package readers compare against. Every filter below
// builds its type, group or instance IDs through this helper.
std::string id(const char* hex) { return gfstr4HexToSimsID(hex); }

// Each call reads the package from disk again. resolveShape keeps one load of the digit-4 package
// so that its name map and node lookups share it.
PackageFile load(const std::string& path)
{
    PackageFile package;
    gsLoadPackage(path, package);
    return package;
}

// Collects the decompressed body of every resource that matches the filter, in the order
// gflngGetPackageFilesOfType found them. The returned count, not found.size(), bounds the loop.
// Callers take front() as the match and treat empty() as absence.
std::vector<std::string> bodies(const PackageFile& package, const Filter& filter)
{
    std::vector<PackageResource> found;
    const std::int32_t count = gflngGetPackageFilesOfType(package, found, filter);
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < count; ++i)
        result.push_back(gfstrDecompressFile(found[static_cast<std::size_t>(i)].Data));
    return result;
}

// The name skin resolution shows for a mesh body: the length byte 18 bytes
// after "SGResource" and the name after it.
std::string meshNameOf(const std::string& body)
{
    // Found at offset 100, the marker puts the length byte at 118 and the name from 119. A missing
    // marker, or a name start past the end of the body, gives an empty name. substr shortens a
    // length byte that claims more than remains.
    const std::size_t at = body.find("SGResource");
    if (at == std::string::npos || at + 19 > body.size())
        return {};
    return body.substr(at + 19, static_cast<unsigned char>(body[at + 18]));
}

// For digit '5' this builds "Sims05.package". The base game keeps it under TSData/Res/Sims3D and
// the expansions under TSData/Res/3D. The edition's install path is joined on directly, with no
// separator added.
std::string sims0x(const demo::DemoEnvironment& environment, demo::Edition edition, char digit)
{
    const std::string name = std::string("Sims0") + digit + ".package";
    switch (edition) {
    case demo::Edition::Base: return environment.sims2Path + "TSData/Res/Sims3D/" + name;
    case demo::Edition::University: return environment.universityPath + "TSData/Res/3D/" + name;
    case demo::Edition::Nightlife: return environment.nightlifePath + "TSData/Res/3D/" + name;
    }
    // Only reached for a value outside the three enumerators. It keeps every path through the
    // function returning.
    return {};
}

// On success failure is empty, and the other fields give the mesh's name, the package path it was
// read from and the link key. On failure only failure is set.
struct Resolved {
    std::string meshName;
    std::string meshPackage;
    ResourceKey meshKey;
    std::string failure;
};

// Shape (by group and instance, base game first) -> name map -> node ->
// mesh data, the way the builder walks the game's packages.
Resolved resolveShape(const demo::DemoEnvironment& environment, const ResourceKey& shapeKey,
                      const std::vector<demo::Edition>& editions = {demo::Edition::Base, demo::Edition::University,
                                                                    demo::Edition::Nightlife})
{
    // Editions are tried in the given order, and the first one whose digit-5 package holds the
    // shape decides the result. A chain that breaks later in that edition returns a failure
    // without trying the next edition. The default list puts the base game first, which the maid
    // check below depends on.
    for (const demo::Edition edition : editions) {
        // The filter gives type, group and instance only, so a shape with any resource ID matches.
        const auto shapes = bodies(load(sims0x(environment, edition, '5')),
                                   {id("FC6EB1F7"), shapeKey.GroupID, shapeKey.InstanceID});
        if (shapes.empty())
            continue;
        RcolHeader header;
        gsReadRCOLHeader(shapes.front(), header);
        ShapeBlock shape;
        gsReadRCOLSHPE(header.Blocks, shape);
        // Only the first item's name is looked up below. A shape with no items is reported instead
        // of being indexed.
        if (shape.Items.empty())
            return {{}, {}, {}, "shape without items"};
        const PackageFile sims04 = load(sims0x(environment, edition, '4'));
        const auto maps = bodies(sims04, {id("4E6D6150")});
        if (maps.empty())
            return {{}, {}, {}, "NMAP not found"};
        NameMap nameMap;
        gsReadNMAP(maps.front(), nameMap);
        const NameMapEntry* entry = nullptr;
        // The first case-insensitive name match wins. The !entry guard ignores later entries with
        // the same name.
        for (const NameMapEntry& candidate : nameMap.Entries)
            if (!entry && platform::equalsIgnoreCase(candidate.Name, shape.Items.front().Name))
                entry = &candidate;
        if (!entry)
            return {{}, {}, {}, "GMND name not found: " + shape.Items.front().Name};
        const auto nodes = bodies(sims04, {id("7BA3838C"), entry->GroupID, entry->InstanceID});
        if (nodes.empty())
            return {{}, {}, {}, "GMND not found"};
        RcolHeader node;
        gsReadRCOLHeader(nodes.front(), node);
        // Only links of the mesh-data type are followed, and the first such link decides. If its
        // mesh is absent the loop breaks to "GMDC not found" rather than trying further links.
        for (const ResourceKey& link : node.Links) {
            if (link.TypeID != id("AC4F8687"))
                continue;
            const std::string path = sims0x(environment, edition, '3');
            // This filter carries all four key parts, so the mesh must match the link's resource
            // ID as well.
            const auto meshes = bodies(load(path), {link.TypeID, link.GroupID, link.InstanceID, link.ResourceID});
            if (meshes.empty())
                break;
            // meshPackage records the digit-3 package of the edition that resolved. The skin tests
            // compare it with the recorded package.
            return {meshNameOf(meshes.front()), path, link, {}};
        }
        return {{}, {}, {}, "GMDC not found"};
    }
    return {{}, {}, {}, "shape not in the game"};
}

// All four parts must be equal. The tests use it for keys taken from packages as well as for keys
// the environment recorded.
bool sameKey(const ResourceKey& a, const ResourceKey& b)
{
    return a.TypeID == b.TypeID && a.GroupID == b.GroupID && a.InstanceID == b.InstanceID &&
           a.ResourceID == b.ResourceID;
}

// Finds a property by exact, case-sensitive name and returns the first match, or null if none
// matches.
const Property* property(const PropertySet& set, const std::string& name)
{
    for (const Property& candidate : set.Properties)
        if (candidate.Name == name)
            return &candidate;
    return nullptr;
}

// A 24-bit bitmap file's pixels as r, g, b rows from the top.
struct Bitmap {
    // Both stay 0, and pixels stays empty, whenever readBitmap rejects the file. Otherwise pixels
    // holds width*height entries, row by row.
    int width = 0, height = 0;
    std::vector<demo::Rgba> pixels;
};
// Rejects files shorter than the 54 bytes of the two BMP headers, files without the "BM"
// signature, files with non-positive dimensions and files whose pixel rows run past the end. Each
// rejection returns the empty Bitmap.
Bitmap readBitmap(const std::string& path)
{
    const std::string file = test_support::readFile(path);
    Bitmap bitmap;
    if (file.size() < 54 || file.compare(0, 2, "BM") != 0)
        return bitmap;
    // Reads a little-endian 32-bit value at a byte offset. All three reads lie inside the 54 bytes
    // checked above.
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(static_cast<unsigned char>(file[at]) |
                                         static_cast<unsigned char>(file[at + 1]) << 8 |
                                         static_cast<unsigned char>(file[at + 2]) << 16 |
                                         static_cast<unsigned char>(file[at + 3]) << 24);
    };
    // Width sits at byte 18, height at 22 and the pixel data offset at 10. A negative height,
    // which marks top-down storage, fails the check below and yields an empty bitmap.
    const int width = u32(18), height = u32(22);
    const std::size_t offset = static_cast<std::size_t>(u32(10));
    // Rows are padded to a multiple of four bytes. Width 5 gives 15 bytes, padded to 16, while
    // width 4 gives exactly 12.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || offset + stride * static_cast<std::size_t>(height) > file.size())
        return bitmap;
    bitmap.width = width;
    bitmap.height = height;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so output row y reads stored row height-1-y. For height 4,
        // row 0 comes from the last stored row.
        const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            // Each stored pixel is blue, green, red. They are reordered to r, g, b, and alpha is
            // fixed at 255.
            bitmap.pixels.push_back({static_cast<std::uint8_t>(file[at + 2]), static_cast<std::uint8_t>(file[at + 1]),
                                     static_cast<std::uint8_t>(file[at]), 255});
        }
    }
    return bitmap;
}

class DemoEnvironmentTest : public ::testing::Test {
protected:
    // Runs once before any test in the suite. It writes one demo environment into a temporary
    // prefix and loads the catalogue and type IDs that the lookups in the tests read.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<test_support::TempDir>();
        s_environment = std::make_unique<demo::DemoEnvironment>(demo::writeDemoEnvironment(s_dir->file("prefix")));
        core::catalogue::loadCatalogue();
        gsLoadTypeIDs();
    }
    // The environment is released before the temporary folder that holds its files.
    static void TearDownTestSuite()
    {
        s_environment.reset();
        s_dir.reset();
    }
    static const demo::DemoEnvironment& env() { return *s_environment; }

    static std::unique_ptr<test_support::TempDir> s_dir;
    static std::unique_ptr<demo::DemoEnvironment> s_environment;
};
std::unique_ptr<test_support::TempDir> DemoEnvironmentTest::s_dir;
std::unique_ptr<demo::DemoEnvironment> DemoEnvironmentTest::s_environment;

TEST_F(DemoEnvironmentTest, RegistryNamesTheInstallAndDocumentsFolders)
{
    // Each case reads a registry value through the prefix and expects the Windows path the
    // environment recorded. It then maps that path back to a native one, which must be the
    // recorded folder. canonical makes the comparison ignore spelling differences such as links or
    // trailing separators.
    const platform::WinePrefix prefix(env().prefix);
    const struct {
        std::int32_t root;
        const char* key;
        const char* value;
        std::string windowsPath, nativePath;
    } cases[] = {
        {platform::kHkeyLocalMachine, "EA GAMES\\The Sims 2", "Install Dir", env().sims2WindowsPath, env().sims2Path},
        {platform::kHkeyLocalMachine, "EA GAMES\\The Sims 2 University", "Install Dir", env().universityWindowsPath,
         env().universityPath},
        {platform::kHkeyLocalMachine, "EA GAMES\\The Sims 2 Nightlife", "Install Dir", env().nightlifeWindowsPath,
         env().nightlifePath},
        {platform::kHkeyCurrentUser, "Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
         env().documentsWindowsPath, env().documentsPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefix.softwareValue(c.root, c.key, c.value), c.windowsPath);
        const std::string native = prefix.nativePath(c.windowsPath);
        ASSERT_FALSE(native.empty());
        EXPECT_EQ(fs::canonical(native), fs::canonical(c.nativePath));
    }
    EXPECT_TRUE(fs::is_directory(env().dataPath));
    EXPECT_TRUE(fs::is_directory(env().prefix + "/dosdevices/c:/users"));
    // The written environment must not have this folder yet; the message says start-up creates it.
    EXPECT_FALSE(fs::exists(env().dataPath + "/SavedSims")) << "start-up creates it";
}

TEST_F(DemoEnvironmentTest, EveryGameMeshChainResolvesToItsMeshData)
{
    // Without this guard an empty mesh list would pass the loop below with no checks.
    ASSERT_FALSE(env().meshes.empty());
    for (const demo::DemoMesh& mesh : env().meshes) {
        SCOPED_TRACE(mesh.meshName);
        // A non-negative NPC code must agree with the catalogue entry at index npcCode + 1, so
        // code 0 reads entry 1. Meshes with a negative code skip this check.
        if (mesh.npcCode >= 0) {
            const NpcResourceIDs& ids = gudtMeshIDs.at(static_cast<std::size_t>(mesh.npcCode) + 1);
            EXPECT_EQ(core::package::idToText(mesh.meshData.InstanceID), ids.InstanceID);
            EXPECT_EQ(core::package::idToText(mesh.meshData.ResourceID), ids.ResourceID);
        }
        // Looked up in its own edition's packages only, so that the copy of
        // the maid's shape in University is checked too.
        const Resolved resolved = resolveShape(env(), mesh.shape, {mesh.edition});
        EXPECT_EQ(resolved.failure, "");
        EXPECT_EQ(resolved.meshName, mesh.meshName);
        EXPECT_TRUE(sameKey(resolved.meshKey, mesh.meshData));
    }
}

TEST_F(DemoEnvironmentTest, SkinsCarryWhatThePickerAndTheBuilderNeed)
{
    // Makes sure the maid skin exists; its key is also used by later tests.
    ASSERT_NE(env().skin("female-maid"), nullptr);
    for (const demo::DemoSkin& skin : env().skins) {
        SCOPED_TRACE(skin.key);
        std::vector<IndexEntry> index;
        gsLoadPackageIndexOnly(skin.path, index);
        // An index-only load is enough to check which resource types are present. The last
        // condition requires the fourth type to be absent.
        EXPECT_TRUE(gfblnFileInIndex(index, {id("AC506764")}) && gfblnFileInIndex(index, {id("1C4A276C")}) &&
                    gfblnFileInIndex(index, {id("EBCF3E27")}) && !gfblnFileInIndex(index, {id("8C1580B5")}))
            << "the picker lists only packages with a SKIN definition, a texture and a property set";

        const PackageFile package = load(skin.path);
        const auto propertyBodies = bodies(package, {id("EBCF3E27")});
        ASSERT_FALSE(propertyBodies.empty());
        // A body beginning with "<?xml" counts as XML. The expectation must equal the skin's
        // xmlProperties flag, so skins of either text form are checked against their own flag.
        EXPECT_EQ(propertyBodies.front().rfind("<?xml", 0) == 0, skin.xmlProperties);
        PropertySet set;
        gsReadPropertySet(propertyBodies.front(), set);
        const Property* age = property(set, "age");
        const Property* gender = property(set, "gender");
        const Property* outfit = property(set, "outfit");
        ASSERT_TRUE(age && gender && outfit);
        EXPECT_EQ(age->Number, skin.age);
        EXPECT_EQ(gender->Number, skin.gender);
        EXPECT_EQ(outfit->Number, skin.outfit);
        // Ages 1, 2 and 32 count as not adult. A skin must be pickable exactly when its outfit is
        // 8 and its age is none of these, so age 1 with outfit 8 must not be pickable.
        const bool adult = skin.age != 1 && skin.age != 2 && skin.age != 32;
        EXPECT_EQ(skin.outfit == 8 && adult, skin.pickable);
        if (skin.pickable && skin.npcCode >= 0) {
            // Age is tested as a bit mask: the skin fits if it shares any bit with its NPC's age
            // mask. Gender must be equal.
            EXPECT_NE(static_cast<int>(skin.age) & gflngGetNPCage(skin.npcCode), 0) << "fits its NPC's age";
            EXPECT_EQ(skin.gender, gflngGetNPCgender(skin.npcCode));
        }

        const auto definitions = bodies(package, {id("AC506764")});
        ASSERT_FALSE(definitions.empty());
        SkinDefinition definition;
        gsReadSKIN(definitions.front(), definition);
        // The definition's reference of the shape type must equal the recorded shape key in all
        // four parts.
        EXPECT_TRUE(sameKey(gfudtGetSKINFileRef(definition, id("FC6EB1F7")), skin.shape));
        EXPECT_EQ(bodies(package, {id("49596978")}).size(), 1u) << "resolution needs exactly one material";

        const auto textures = bodies(package, {id("1C4A276C")});
        ASSERT_FALSE(textures.empty());
        RcolHeader header;
        gsReadRCOLHeader(textures.front(), header);
        TextureBlock texture;
        gsReadRCOLTXTR(header.Blocks, texture);
        EXPECT_EQ(texture.Format, skin.textureFormat);
        EXPECT_EQ(texture.ResourceName, skin.textureName);
    }
}

TEST_F(DemoEnvironmentTest, SkinsResolveToTheMeshTheyDescribe)
{
    for (const demo::DemoSkin& skin : env().skins) {
        // Only skins whose mesh type begins with "Maxis Mesh" are resolved through the game
        // packages. The custom-mesh skin is tested on its own below.
        if (skin.meshType.rfind("Maxis Mesh", 0) != 0)
            continue;
        SCOPED_TRACE(skin.key);
        // Uses the default edition order, base game first.
        const Resolved resolved = resolveShape(env(), skin.shape);
        EXPECT_EQ(resolved.failure, "");
        EXPECT_EQ(resolved.meshName, skin.meshName);
        EXPECT_EQ(resolved.meshPackage, skin.meshPackage);
    }
    // The maid's shape is also in University; the base game's must win.
    const demo::DemoSkin* maid = env().skin("female-maid");
    ASSERT_NE(maid, nullptr);
    // Confirms that University really holds a copy of the maid's shape. That makes the next check
    // prove the base game's precedence rather than the copy's absence.
    EXPECT_FALSE(bodies(load(sims0x(env(), demo::Edition::University, '5')),
                        {id("FC6EB1F7"), maid->shape.GroupID, maid->shape.InstanceID})
                     .empty());
    EXPECT_EQ(maid->meshPackage, sims0x(env(), demo::Edition::Base, '3'));
}

TEST_F(DemoEnvironmentTest, CustomMeshIsFoundOnlyInItsOwnPackage)
{
    const demo::DemoSkin* skin = env().skin("female-bartender");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->meshPackage, env().customMeshPackage);
    // The custom mesh's shape must not resolve in any edition, so the chain fails at its first
    // step.
    EXPECT_EQ(resolveShape(env(), skin->shape).failure, "shape not in the game");

    std::vector<std::string> packages;
    // Every package in Downloads is scanned. Only the custom mesh package may hold the shape with
    // matching group, instance and resource IDs.
    gflngFindFiles(env().downloadsPath, "*.package", packages);
    std::vector<std::string> matches;
    for (const std::string& path : packages) {
        std::vector<IndexEntry> index;
        gsLoadPackageIndexOnly(path, index);
        if (gfblnFindSkinSHPE(index, skin->shape.GroupID, skin->shape.InstanceID, skin->shape.ResourceID))
            matches.push_back(path);
    }
    ASSERT_EQ(matches, std::vector<std::string>{env().customMeshPackage}) << "the skin itself must not match";
    const auto meshes = bodies(load(env().customMeshPackage), {id("AC4F8687")});
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshNameOf(meshes.front()), skin->meshName);
}

TEST_F(DemoEnvironmentTest, OverridePackageReplacesAnNpcMeshAsAnotherToolWould)
{
    // Uses the same npcCode + 1 indexing into the catalogue as the mesh chain test.
    const NpcResourceIDs& ids = gudtMeshIDs.at(static_cast<std::size_t>(env().overrideNpcCode) + 1);
    std::vector<IndexEntry> index;
    gsLoadPackageIndexOnly(env().overridePackage, index);
    // The catalogue holds the IDs as hex text, so each is converted before the four-part lookup.
    EXPECT_TRUE(gfblnFileInIndex(index, {id("AC4F8687"), gfstr4HexToSimsID(ids.GroupID),
                                         gfstr4HexToSimsID(ids.InstanceID), gfstr4HexToSimsID(ids.ResourceID)}));
    EXPECT_FALSE(gfblnIsReplacementPkg(index)) << "carries no replacement record of ours";
    EXPECT_FALSE(gfblnFileInIndex(index, {id("EBCF3E27")})) << "not a skin";
}

TEST_F(DemoEnvironmentTest, TexturesDecodeToTheDrawnUniform)
{
    // A fresh folder for this test's exports. preview.dds is rewritten for each skin, while each
    // bitmap gets its own name.
    test_support::TempDir work;
    for (const demo::DemoSkin& skin : env().skins) {
        SCOPED_TRACE(skin.key);
        const std::string bmp = work.file(skin.key + ".bmp");
        // Exports the skin's texture bodies to a DDS file and a bitmap. Only the bitmap is read
        // back and compared.
        ASSERT_TRUE(core::resources::exportTexturePreview(bodies(load(skin.path), {id("1C4A276C")}),
                                                          work.file("preview.dds"), bmp));
        const Bitmap shown = readBitmap(bmp);
        const demo::Picture drawn = demo::skinPicture(skin.key);
        ASSERT_EQ(shown.width, drawn.width);
        ASSERT_EQ(shown.height, drawn.height);
        // Raw textures come back exactly; DXT3 is lossy but close on average.
        // An upside-down, mirrored or channel-swapped picture is far off.
        double error = 0;
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < drawn.width; ++x) {
                const demo::Rgba a = drawn.at(x, y);
                const demo::Rgba b = shown.pixels[static_cast<std::size_t>(y * drawn.width + x)];
                error += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            }
        }
        // Gives the mean absolute difference per channel, the sum over all pixels and three
        // channels divided by 3*w*h. Format 1 must be below 0.001, any other format below 6 levels
        // out of 255.
        error /= 3.0 * drawn.width * drawn.height;
        EXPECT_LT(error, skin.textureFormat == 1 ? 0.001 : 6.0);
    }
}

// Each test here gets its own empty temporary folder, unlike the suite-wide environment above.
class DemoFolderTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
};

TEST_F(DemoFolderTest, RewriteReplacesItsOwnFilesAndNothingElse)
{
    const std::string prefix = dir.file("prefix");
    const demo::DemoEnvironment first = demo::writeDemoEnvironment(prefix);
    // Snapshots taken before the rewrite, to show later that a second run produces identical
    // bytes.
    const std::string maidBytes = test_support::readFile(first.skin("female-maid")->path);
    const std::string systemReg = test_support::readFile(first.systemReg);

    // What a run of the program leaves, a file of the user's beside the
    // prefix's own, and a link inside the prefix to a folder outside it.
    fs::create_directories(first.dataPath + "/SavedSims");
    test_support::writeFile(first.dataPath + "/SavedSims/Gladewick_Female_Maid.package", "DBPF");
    test_support::writeFile(prefix + "/notes.txt", "mine");
    fs::create_directories(dir.file("outside"));
    test_support::writeFile(dir.file("outside/keep.txt"), "keep");
    // The link inside drive_c points outside the prefix. The rewrite must remove the link itself
    // without deleting what it points to.
    fs::create_directory_symlink(dir.file("outside"), first.driveC + "/outside-link");

    // The same prefix with a trailing slash must be treated as the same prefix.
    const demo::DemoEnvironment second = demo::writeDemoEnvironment(prefix + "/");
    EXPECT_EQ(second.prefix, first.prefix);
    // The program-made SavedSims folder is gone, while the user's notes.txt beside the prefix's
    // own files survives.
    EXPECT_FALSE(fs::exists(first.dataPath + "/SavedSims"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(first.driveC + "/outside-link")));
    EXPECT_EQ(test_support::readFile(dir.file("outside/keep.txt")), "keep");
    EXPECT_EQ(test_support::readFile(prefix + "/notes.txt"), "mine");
    EXPECT_EQ(test_support::readFile(second.skin("female-maid")->path), maidBytes) << "same output every run";
    EXPECT_EQ(test_support::readFile(second.systemReg), systemReg);
    // The rewritten folder must still be recognised as a demo environment.
    EXPECT_TRUE(demo::isDemoEnvironment(prefix));

    // Rebuilds the description from the folder alone. Its skins must line up, index by index, with
    // what the write returned.
    const demo::DemoEnvironment described = demo::describeDemoEnvironment(prefix);
    ASSERT_EQ(described.skins.size(), second.skins.size());
    for (std::size_t i = 0; i < described.skins.size(); ++i) {
        EXPECT_EQ(described.skins[i].path, second.skins[i].path);
        EXPECT_EQ(described.skins[i].meshName, second.skins[i].meshName);
        EXPECT_TRUE(sameKey(described.skins[i].shape, second.skins[i].shape));
    }
}

TEST_F(DemoFolderTest, RefusesFoldersItDidNotWrite)
{
    fs::create_directories(dir.file("busy"));
    test_support::writeFile(dir.file("busy/document.txt"), "someone's");
    test_support::writeFile(dir.file("plain-file"), "x");
    // Three refusals: a non-empty folder the demo did not write, a plain file, and an empty path.
    // Each must report a problem, and writing to it must throw RunError.
    for (const std::string& target : {dir.file("busy"), dir.file("plain-file"), std::string()}) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(demo::demoFolderProblem(target).has_value());
        EXPECT_THROW(demo::writeDemoEnvironment(target), platform::RunError);
    }
    EXPECT_EQ(test_support::readFile(dir.file("busy/document.txt")), "someone's");
    // The refused write must not have started a drive_c inside the busy folder.
    EXPECT_FALSE(fs::exists(dir.file("busy/drive_c")));
    // A nested path that does not exist yet is acceptable.
    EXPECT_FALSE(demo::demoFolderProblem(dir.file("new/deeper")).has_value());
}

TEST_F(DemoFolderTest, ThirtyTwoBitPrefixKeepsTheGameKeysOutOfWow6432Node)
{
    demo::DemoOptions options;
    // A 32-bit prefix with a chosen user name checks both the registry layout and the user folder.
    options.win64 = false;
    options.user = "gamer";
    const demo::DemoEnvironment environment = demo::writeDemoEnvironment(dir.file("prefix32"), options);
    const std::string systemReg = test_support::readFile(environment.systemReg);
    // system.reg must declare the win32 architecture and contain no Wow6432Node at all.
    EXPECT_NE(systemReg.find("#arch=win32"), std::string::npos);
    EXPECT_EQ(systemReg.find("Wow6432Node"), std::string::npos);
    const platform::WinePrefix prefix(environment.prefix);
    EXPECT_EQ(prefix.softwareValue(platform::kHkeyLocalMachine, "EA GAMES\\The Sims 2", "Install Dir"),
              "C:\\Program Files\\EA GAMES\\The Sims 2\\");
    // The chosen user name must appear in the Documents folder path that leads to Downloads.
    EXPECT_TRUE(fs::is_directory(environment.prefix + "/drive_c/users/gamer/Documents/EA Games/The Sims 2/Downloads"));
}

} // namespace
