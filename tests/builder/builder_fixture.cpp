/*
 * Supports the builder tests with a message service that records every message and answers
 * questions from a queue, with helpers that build skin and custom mesh packages in memory, and
 * with a fixture that lays out program, data and game folders under a temporary directory. SetUp
 * points the program's global paths, catalogue, message service and error trap at that layout and
 * empties the nine game packages; TearDown clears the handler and service and empties the packages
 * again. installChain writes the three game packages of one edition, with any part of a mesh chain
 * left out, and loads them into those globals.
 */
#include "tests/builder/builder_fixture.hpp"

#include <filesystem>

#include "app/shell/game_packages.hpp"
#include "app/skin_index/skin_index.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/identifiers.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/program_folder.hpp"
#include "tests/support/package_builder.hpp"

namespace builder_test {

using core::resources::PropertySpec;
using test_support::PackageBuilder;
using test_support::storedId;

namespace {
// Each part is hex text converted with storedId, in the order type, group, instance, resource.
ResourceKey key(const char* type, const char* group, const char* instance, const char* resource)
{
    return {storedId(type), storedId(group), storedId(instance), storedId(resource)};
}

// Rows are editions in the order listed and columns their three packages; installChain loads its
// shape, node and mesh packages into columns 0, 1 and 2.
PackageFile* const kGamePackages[3][3] = {
    {&gudtBaseSims05, &gudtBaseSims04, &gudtBaseSims03},
    {&gudtUniversitySims05, &gudtUniversitySims04, &gudtUniversitySims03},
    {&gudtNightlifeSims05, &gudtNightlifeSims04, &gudtNightlifeSims03},
};
} // namespace

// Each entry has the form "TITLE: TEXT" and is matched index by index with icons.
void RecordingMessages::message(const std::string& title, const std::string& text, platform::MessageIcon icon)
{
    shown.push_back(title + ": " + text);
    icons.push_back(icon);
}

void RecordingMessages::messageWithDetails(const std::string& title, const std::string& text,
                                           const std::string& detail, platform::MessageIcon icon)
{
    // Goes through message so shown and icons stay aligned, with the detail kept apart in details.
    message(title, text, icon);
    details.push_back(detail);
}

platform::Answer RecordingMessages::askYesNo(const std::string& title, const std::string& text)
{
    // Questions are recorded like messages with a Question icon, keeping shown and icons in step.
    shown.push_back(title + ": " + text);
    icons.push_back(platform::MessageIcon::Question);
    // Answers are used in queue order; once the queue runs out, every further question gets No.
    if (answers.empty())
        return platform::Answer::No;
    const platform::Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

// Three keys in one group, used by installChain as the shape, node and mesh data keys.
MeshChain defaultChain()
{
    MeshChain chain;
    chain.shape = key("FC6EB1F7", "1C0532FA", "5A3C0E11", "00000001");
    chain.node = key("7BA3838C", "1C0532FA", "7E0F2231", "00000000");
    chain.meshData = key("AC4F8687", "1C0532FA", "6B8D0A55", "00000002");
    return chain;
}

// Three 32-bit number properties named outfit, age and gender.
std::vector<PropertySpec> SkinSpec::adultFemaleFullBody()
{
    return {number("outfit", 8), number("age", 8), number("gender", 1)};
}

PropertySpec number(const std::string& name, std::uint32_t value)
{
    PropertySpec recipe;
    recipe.kind = PropertySpec::Kind::Uint32;
    recipe.name = name;
    recipe.value = value;
    return recipe;
}

std::string skinPackage(const SkinSpec& recipe)
{
    using namespace core::resources;
    PackageBuilder package;
    const std::string group = "7FEFFF43";
    // The reference list always names the property set added below at instance 00000010; the shape
    // key is appended only when shapeReference is set.
    if (recipe.skinDefinition) {
        std::vector<ResourceKey> references{key("EBCF3E27", "7FEFFF43", "00000010", "00000000")};
        if (recipe.shapeReference)
            references.push_back(recipe.shape);
        package.add("AC506764", group, "00000001", writeReferenceList(references));
    }
    // n counts the textures, giving instances 00000100, 00000101 and so on.
    int n = 0;
    for (const auto& texture : recipe.textures) {
        // A 4 x 4 raw image, enough for a preview of format 1.
        const std::string pixels(4 * 4 * 4, '\x7f');
        package.add("1C4A276C", group, "0000010" + std::to_string(n++),
                    writeTextureResource(texture.name, 4, 4, texture.format, 1, {{TextureImageSpec{0, pixels, {}}}},
                                         texture.version));
    }
    // Every material gets the same body, at instances from 00000200 up.
    for (int m = 0; m < recipe.materials; ++m)
        package.add("49596978", group, "0000020" + std::to_string(m), recipe.materialBody);
    package.add("EBCF3E27", group, "00000010", writeBinaryPropertySet(recipe.properties));
    // A resource of another type, sharing the reference list's instance, added only when
    // notSkinResource is set.
    if (recipe.notSkinResource)
        package.add("8C1580B5", group, "00000001", "other");
    return package.build();
}

std::string customMeshPackage(const ResourceKey& shape, const std::vector<std::string>& meshBodies, bool compressed)
{
    PackageBuilder package;
    package.add(shape.TypeID, shape.GroupID, shape.InstanceID, shape.ResourceID,
                core::resources::writeShapeResource("custom_shpe", {"custom_node"}));
    int n = 0;
    // Mesh bodies go into one group at instances from 00000300 up, each stored compressed or not
    // as asked; the shape goes in under the key given.
    for (const auto& body : meshBodies)
        package.add("AC4F8687", "1C0532FA", "0000030" + std::to_string(n++), "00000000", body, compressed);
    return package.build();
}

void BuilderTest::SetUp()
{
    // Every path lies under the temporary dir, so tests share no files; temp, Downloads and
    // SavedSims are created up front for code that writes into them.
    programPath = dir.file("program");
    dataPath = dir.file("user/EA Games/The Sims 2");
    std::filesystem::create_directories(programPath + "/temp");
    std::filesystem::create_directories(dataPath + "/Downloads");
    std::filesystem::create_directories(dataPath + "/SavedSims");
    platform::setProgramFolder(programPath);
    app::skin_index::setIndexFile(dir.file("cache/gladewick/skins.sqlite"));
    gstrDataPath = dataPath;
    gstrDocumentsPath = dir.file("user");
    // The three install paths get a trailing slash, dataPath none.
    gstrSims2Path = dir.file("game/base") + "/";
    gstrUniversityPath = dir.file("game/university") + "/";
    gstrNightlifePath = dir.file("game/nightlife") + "/";
    gsLoadTypeIDs();
    core::catalogue::loadCatalogue();
    // All nine game packages are emptied so packages loaded by one test do not carry into the
    // next.
    for (auto& edition : kGamePackages)
        for (PackageFile* package : edition)
            *package = PackageFile{};
    platform::setMessageService(&messages);
    // Each trapped error is appended to traps as "procedure: description".
    platform::setErrorTrapHandler([this] { traps.push_back(gstrErrProcedure + ": " + gstrErrDescription); });
}

void BuilderTest::TearDown()
{
    // Handler and service are cleared first, leaving no pointer into this fixture's members after
    // the test.
    platform::setErrorTrapHandler({});
    platform::setMessageService(nullptr);
    for (auto& edition : kGamePackages)
        for (PackageFile* package : edition)
            *package = PackageFile{};
}

void BuilderTest::installChain(int edition, const MeshChain& chain, ChainParts parts)
{
    using namespace core::resources;
    // The three builders match columns 0, 1 and 2 of kGamePackages.
    PackageBuilder shapes, nodes, meshes;
    if (parts.shape)
        shapes.add(chain.shape.TypeID, chain.shape.GroupID, chain.shape.InstanceID, chain.shape.ResourceID,
                   writeShapeResource("maid_shpe", {chain.nodeName}));
    // The name map spells the node name in another letter case on purpose.
    std::vector<NameMapEntry> entries{{storedId("1C0532FA"), storedId("01010101"), "someOtherNode"}};
    // The chain's own name entry is added only with parts.nameEntry; the other entry is always
    // there.
    if (parts.nameEntry)
        entries.push_back({chain.node.GroupID, chain.node.InstanceID, "AFBODYMAID_CRES"});
    if (parts.nameMap)
        nodes.add("4E6D6150", "1C0532FA", "00000001", writeNameMap(entries));
    if (parts.node) {
        // Without nodeLink the node points at a texture key in the mesh group instead of the
        // chain's mesh data.
        const ResourceKey link = parts.nodeLink ? chain.meshData
                                                : key("1C4A276C", "1C0532FA", "00000009", "00000000");
        nodes.add(chain.node.TypeID, chain.node.GroupID, chain.node.InstanceID, chain.node.ResourceID,
                  writeGeometricNode(chain.nodeName, link));
    }
    // The mesh data is always written compressed.
    if (parts.mesh)
        meshes.add(chain.meshData.TypeID, chain.meshData.GroupID, chain.meshData.InstanceID,
                   chain.meshData.ResourceID, writeGeometryData(chain.meshName, "geometry"), true);
    const PackageBuilder* built[3] = {&shapes, &nodes, &meshes};
    // Each package is written and loaded even when empty, so a left-out part still replaces what
    // the edition's slot held.
    for (int k = 0; k < 3; ++k) {
        const std::string path = put(dir.file("game_" + std::to_string(edition) + "_" + std::to_string(k)),
                                     built[k]->build());
        gsLoadPackage(path, *kGamePackages[edition][k]);
    }
}

std::string BuilderTest::put(const std::string& path, const std::string& bytes)
{
    // Parent folders are created first, so any path under dir can be given; the path is returned
    // for chaining.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    test_support::writeFile(path, bytes);
    return path;
}

} // namespace builder_test
