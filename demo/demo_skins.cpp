/*
 * Describes a fixed table of demo skins and turns each into a DemoSkin record and, on request, a
 * package of four resources: property set, skin definition, material and texture. addDemoSkins
 * walks the table and ties each skin either to a game mesh from the environment or to a mesh of
 * its own. It records paths and mesh details, and writes packages only when writeFiles is set; the
 * records are filled either way. skinPicture reads the same table, so a preview can be compared
 * with the exact picture drawn into the texture. The function ends by recording, and optionally
 * writing, a package that replaces one NPC's mesh data and material.
 */
#include "demo/demo_skins.hpp"


#include "core/catalogue/npc_table.hpp"
#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/resource_writers.hpp"
#include "demo/demo_ids.hpp"
#include "demo/game_meshes.hpp"
#include "demo/uniform_picture.hpp"
#include "platform/ascii_case.hpp"

namespace demo {
namespace {

using core::resources::PropertySpec;

constexpr const char* kPropertySetType = "EBCF3E27";
constexpr const char* kSkinDefinitionType = "AC506764";
constexpr const char* kMaterialType = "49596978";
constexpr const char* kTextureType = "1C4A276C";
constexpr const char* kShapeType = "FC6EB1F7";

enum class Storage { Plain, Compressed, Mixed };
enum class PropertyForm { Binary, Xml, XmlCrlf };

struct SkinSpec {
    std::string key;
    std::string file;  // below Downloads
    // -1 marks a skin with no NPC; child-overalls is the only such entry.
    std::int32_t npcCode = -1;
    // outfit 8 is the one value that can make a skin pickable in addDemoSkins; female-police-top
    // uses 4 and is not pickable.
    std::int32_t age = 0, gender = 0, outfit = 8;
    PropertyForm properties = PropertyForm::Binary;
    Storage storage = Storage::Plain;
    std::int32_t textureFormat = core::resources::kTextureDxt3;
    int textureSize = 256;
    // Matched against DemoMesh::meshName, so a campus copy is reached only through its name ending
    // in "Campus".
    std::string gameMesh;  // meshName of a game chain; empty: a mesh of its own
    UniformStyle style;
    std::string ownMesh;         // without gameMesh: the name of the skin's own mesh
    // Only female-bartender names a mesh package. child-overalls has an own mesh but no package,
    // so its skin has a shape and no mesh package.
    std::string ownMeshPackage;  // below Downloads; empty when the mesh is nowhere
};

const std::vector<SkinSpec>& skinSpecs()
{
    using F = PropertyForm;
    using S = Storage;
    constexpr std::int32_t kRaw = core::resources::kTextureRaw32;
    constexpr std::int32_t kDxt3 = core::resources::kTextureDxt3;
    // Built once on first call. The fields follow SkinSpec's order, and the UniformStyle braces
    // feed drawUniform unchanged.
    static const std::vector<SkinSpec> specs = {
        {"female-maid", "DemoMaidFemale.package", 0, 72, 1, 8, F::Binary, S::Plain, kDxt3, 256, "afBodyMaid",
         {{30, 30, 36}, {240, 240, 240}, 64, 12, false, {250, 250, 250}, {20, 20, 20}, "FM"}, "", ""},
        {"male-police-officer", "Uniforms/PoliceOfficerMale.package", 7, 8, 2, 8, F::Xml, S::Compressed, kRaw, 128,
         "amBodyPolice", {{20, 40, 110}, {90, 140, 220}, 32, 4, true, {220, 180, 40}, {20, 40, 110}, "PO"}, "", ""},
        {"male-firefighter", "Uniforms/FirefighterMale.package", 9, 8, 2, 8, F::Binary, S::Mixed, kDxt3, 256,
         "amBodyFirefighter", {{170, 130, 70}, {250, 230, 40}, 48, 10, false, {200, 30, 30}, {255, 255, 255}, "FF"}, "", ""},
        {"female-chef", "Uniforms/ChefFemaleElder.package", 204, 16, 1, 8, F::XmlCrlf, S::Plain, kDxt3, 256,
         "efBodyChef", {{245, 245, 245}, {20, 20, 20}, 16, 8, false, {200, 20, 30}, {255, 255, 255}, "CH"}, "", ""},
        {"female-clerk", "Uniforms/ClerkTeenFemale.package", 22, 4, 1, 8, F::Binary, S::Compressed, kRaw, 128,
         "tfBodyClerk", {{40, 140, 70}, {250, 220, 60}, 32, 8, true, {255, 255, 255}, {40, 140, 70}, "CK"}, "", ""},
        {"cheerleader", "Uniforms/CheerleaderCampus.package", 110, 8, 1, 8, F::Binary, S::Plain, kDxt3, 256,
         "afBodyCheerleader", {{200, 20, 40}, {255, 255, 255}, 40, 10, false, {255, 255, 255}, {200, 20, 40}, "CL"}, "", ""},
        {"female-bartender", "CustomMesh/BartenderVestSkin.package", 102, 8, 1, 8, F::Binary, S::Mixed, kDxt3, 256,
         "", {{110, 20, 40}, {220, 190, 90}, 24, 3, true, {20, 20, 20}, {220, 190, 90}, "BT"},
         "afBodyBartenderVest", "CustomMesh/BartenderVestMesh.package"},
        {"female-police-top", "Partial/PoliceTopFemale.package", 6, 8, 1, 4, F::Binary, S::Plain, kDxt3, 256,
         "afBodyPolice", {{20, 40, 110}, {255, 255, 255}, 64, 6, false, {220, 180, 40}, {20, 40, 110}, "PT"}, "", ""},
        {"child-overalls", "Partial/OverallsChild.package", -1, 2, 2, 8, F::Xml, S::Plain, kRaw, 128, "",
         {{60, 90, 170}, {230, 120, 40}, 32, 6, true, {250, 220, 80}, {60, 90, 170}, "KD"}, "cuBodyOveralls", ""},
    };
    return specs;
}

std::string meshPackageOf(const DemoEnvironment& environment, Edition edition)
{
    switch (edition) {
    // The folder is joined without a separator, so environment paths must end in one. These Sims03
    // paths are where writeGameMeshPackages puts mesh data.
    case Edition::Base: return environment.sims2Path + "TSData/Res/Sims3D/Sims03.package";
    case Edition::University: return environment.universityPath + "TSData/Res/3D/Sims03.package";
    case Edition::Nightlife: return environment.nightlifePath + "TSData/Res/3D/Sims03.package";
    }
    // Reached only for an Edition value outside the three cases, giving an empty path.
    return {};
}

std::string meshTypeOf(Edition edition)
{
    switch (edition) {
    case Edition::Base: return "Maxis Mesh - Sims 2";
    case Edition::University: return "Maxis Mesh - Sims 2 University";
    case Edition::Nightlife: return "Maxis Mesh - Sims 2 Nightlife";
    }
    return {};
}

std::vector<PropertySpec> skinProperties(const SkinSpec& recipe)
{
    using K = PropertySpec::Kind;
    const auto number = [](const char* name, std::int32_t value) {
        // The signed value is cast to uint32, so a negative age or outfit would be stored as a
        // large unsigned number.
        return PropertySpec{K::Uint32, name, "", static_cast<std::uint32_t>(value)};
    };
    return {
        {K::String, "name", "Gladewick demo " + recipe.key, 0},
        {K::String, "type", "skin", 0},
        {K::String, "creator", "Gladewick demo", 0},
        {K::Boolean, "hidden", "", 0},
        number("age", recipe.age),
        number("gender", recipe.gender),
        number("species", 1),
        number("outfit", recipe.outfit),
        number("parts", recipe.outfit),
        number("flags", 0),
    };
}

std::string propertySetBody(const SkinSpec& recipe)
{
    using core::resources::XmlLayout;
    switch (recipe.properties) {
    case PropertyForm::Binary: return core::resources::writeBinaryPropertySet(skinProperties(recipe));
    case PropertyForm::Xml:
        // The two XML forms differ only in the last argument, which is true just for XmlCrlf.
        return core::resources::writeXmlPropertySet(skinProperties(recipe), XmlLayout::LinePerProperty, false);
    case PropertyForm::XmlCrlf:
        return core::resources::writeXmlPropertySet(skinProperties(recipe), XmlLayout::LinePerProperty, true);
    }
    return {};
}

// The texture with its whole mipmap chain, stored smallest level first as
// the game stores its own.
std::string textureBody(const SkinSpec& recipe, const std::string& name)
{
    // mipmapChain returns the full-size picture first; the loop walks it backwards so the smallest
    // level is stored first.
    const std::vector<Picture> levels = mipmapChain(drawUniform(recipe.style, recipe.textureSize));
    std::vector<core::resources::TextureImageSpec> images;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        // Every level uses the recipe's format, raw 32-bit or DXT3, so the declared format matches
        // all the image data.
        images.push_back({0, recipe.textureFormat == core::resources::kTextureRaw32 ? encodeRaw32(*level)
                                                                                  : encodeDxt3(*level),
                          {}});
    }
    // The level count is the number of pictures in the chain, which depends on textureSize (256 or
    // 128 in the table).
    return core::resources::writeTextureResource(name, recipe.textureSize, recipe.textureSize, recipe.textureFormat,
                                                 static_cast<std::int32_t>(levels.size()), {images});
}

std::string shortString(const std::string& text)
{
    // A single length byte precedes the text, so text must be at most 255 bytes; "cSGResource"
    // gives byte 11 followed by its 11 characters.
    return std::string(1, static_cast<char>(text.size())) + text;
}

// A pure mesh package for the custom mesh: shape, node and mesh data, and
// nothing of a skin before the shape.
void writeCustomMeshPackage(const std::string& path, const DemoMesh& mesh)
{
    MeshResources resources = meshResources(mesh);
    // Only the mesh data is compressed; shape and node stay plain.
    resources.meshData.compress = true;
    writeDemoPackage(path, {resources.shape, resources.node, resources.meshData});
}

// Another tool's replacement: mesh data and material keyed as the NPC's own.
void writeOverridePackage(const std::string& path, std::int32_t npcCode)
{
    // The catalogue is loaded before the NPC tables are indexed.
    core::catalogue::loadCatalogue();
    // Slot npcCode + 1 is read, so code 1 reads slot 2; at() throws for a code past the table.
    const NpcResourceIDs& mesh = gudtMeshIDs.at(static_cast<std::size_t>(npcCode) + 1);
    const NpcResourceIDs& material = gudtTXMTIDs.at(static_cast<std::size_t>(npcCode) + 1);
    // Both keys are copied from the NPC's catalogue entries, so they collide with that NPC's game
    // mesh data and material. The mesh data is a named body of 64 bytes of 0x01.
    writeDemoPackage(path, {
        {keyFromText("AC4F8687", mesh.GroupID, mesh.InstanceID, mesh.ResourceID),
         core::resources::writeGeometryData("amBodyMaidRecoloured", std::string(64, '\x01')), false},
        {keyFromText(kMaterialType, material.GroupID, material.InstanceID, material.ResourceID),
         materialDefinition("##0x1c0532fa!ambodymaid_recoloured_txmt", "ambodymaid_recoloured_txtr"), false},
    });
}

} // namespace

Picture skinPicture(const std::string& key)
{
    // A linear search on the recipe key; it draws the picture at textureSize, the size of the
    // texture's largest level.
    for (const SkinSpec& recipe : skinSpecs())
        if (recipe.key == key)
            return drawUniform(recipe.style, recipe.textureSize);
    // An unknown key gives a default Picture, not an exception.
    return {};
}

std::string materialDefinition(const std::string& materialName, const std::string& textureName)
{
    // cMaterialDefinition, version 11: its cSGResource name, a description,
    // the material type, name/value properties and the texture names.
    std::string block = shortString("cMaterialDefinition") + gfstr4HexToSimsID(kMaterialType) + gfstrLongToBytes(11);
    // Two zero-filled id fields and a version, then the resource name, as the block layout
    // expects.
    block += shortString("cSGResource") + gfstrLongToBytes(0) + gfstrLongToBytes(2) + shortString(materialName);
    block += shortString(materialName) + shortString("SimStandardMaterial");
    const std::pair<const char*, std::string> properties[] = {
        {"stdMatBaseTextureName", textureName},
        {"stdMatBaseTextureEnabled", "true"},
        {"stdMatAlphaBlendMode", "none"},
        {"stdMatSpecCoef", "0.1,0.1,0.1"},
    };
    // The property count is taken from the array, so adding a pair updates the count
    // automatically.
    block += gfstrLongToBytes(static_cast<std::int32_t>(std::size(properties)));
    for (const auto& [name, value] : properties)
        block += shortString(name) + shortString(value);
    // Exactly one texture name follows, the same one stdMatBaseTextureName points to.
    block += gfstrLongToBytes(1) + shortString(textureName);
    // The block is wrapped as an RCOL resource with the material type as its only block type.
    return core::resources::writeRcol({}, {gfstr4HexToSimsID(kMaterialType)}, block);
}

void addDemoSkins(DemoEnvironment& environment, bool writeFiles)
{
    const std::string group = gfstr4HexToSimsID(kGameGroup);
    const std::string zero = gfstr4HexToSimsID("00000000");
    for (const SkinSpec& recipe : skinSpecs()) {
        DemoSkin skin;
        skin.key = recipe.key;
        // Only this join adds "/", so downloadsPath has no trailing separator while edition paths
        // must have one.
        skin.path = environment.downloadsPath + "/" + recipe.file;
        skin.npcCode = recipe.npcCode;
        skin.age = recipe.age;
        skin.gender = recipe.gender;
        skin.outfit = recipe.outfit;
        skin.xmlProperties = recipe.properties != PropertyForm::Binary;
        skin.compressed = recipe.storage != Storage::Plain;
        skin.textureFormat = recipe.textureFormat;
        // outfit must be 8 and age must not be 1, 2 or 32. The chef (age 16) is pickable;
        // child-overalls (age 2) is not.
        skin.pickable = recipe.outfit == 8 && recipe.age != 1 && recipe.age != 2 && recipe.age != 32;
        // The texture name is built from the lower-cased key, so identical keys that differ only
        // in case would collide.
        skin.textureName = "##0x1c0532fa!" + platform::asciiLower(recipe.key) + "~stdMatBaseTextureName_txtr";

        const DemoMesh* gameMesh = nullptr;
        // Takes the first mesh in environment.meshes whose meshName matches. An empty gameMesh
        // never matches, so such a skin falls through to its own mesh.
        for (const DemoMesh& mesh : environment.meshes)
            if (!gameMesh && !recipe.gameMesh.empty() && mesh.meshName == recipe.gameMesh)
                gameMesh = &mesh;
        if (gameMesh) {
            skin.shape = gameMesh->shape;
            skin.meshPackage = meshPackageOf(environment, gameMesh->edition);
            skin.meshType = meshTypeOf(gameMesh->edition);
            skin.meshName = gameMesh->meshName;
        } else {
            // A mesh of the skin's own, in a custom mesh package beside it or nowhere.
            const DemoMesh custom = describeMesh({Edition::Base, -1, recipe.ownMesh, ""});
            skin.shape = custom.shape;
            if (!recipe.ownMeshPackage.empty()) {
                // Each skin with a mesh package overwrites this field; with the table as it
                // stands, the bartender's package is the one kept.
                environment.customMeshPackage = environment.downloadsPath + "/" + recipe.ownMeshPackage;
                if (writeFiles)
                    writeCustomMeshPackage(environment.customMeshPackage, custom);
                skin.meshPackage = environment.customMeshPackage;
                skin.meshType = "User Made Custom Mesh";
                skin.meshName = custom.meshName;
            }
        }

        // The record is stored before the writeFiles check, so a dry run still lists every skin
        // with its paths.
        environment.skins.push_back(skin);
        if (!writeFiles)
            continue;
        // Compressed stores all four resources compressed; Mixed compresses only the property set
        // and texture, leaving definition and material plain.
        const bool all = recipe.storage == Storage::Compressed;
        const bool some = recipe.storage != Storage::Plain;
        const ResourceKey material = makeKey(kMaterialType, group, idFromName(recipe.key + "_txmt"), zero);
        const ResourceKey texture = makeKey(kTextureType, group, idFromName(recipe.key + "_txtr"), zero);
        const ResourceKey properties = makeKey(kPropertySetType, group, idFromName(recipe.key + "_gzps"), zero);
        // The definition reuses the property set's instance, which pairs the two resources by key.
        const ResourceKey definition = makeKey(kSkinDefinitionType, group, properties.InstanceID, zero);
        // The reference list names the material before the shape, so a reader
        // must look for the shape by type, not take the first reference.
        std::vector<ResourceKey> references = {material, skin.shape, texture};
        // The shape entry is given the shape type explicitly, whatever type the mesh key carried.
        references[1].TypeID = gfstr4HexToSimsID(kShapeType);
        writeDemoPackage(skin.path, {
            {properties, propertySetBody(recipe), some},
            {definition, core::resources::writeReferenceList(references, 2), all},
            {material, materialDefinition("##0x1c0532fa!" + platform::asciiLower(recipe.key) + "_txmt", skin.textureName), all},
            {texture, textureBody(recipe, skin.textureName), some},
        });
    }
    // NPC code 1 is amBodyMaid in the game mesh table, so the override package replaces that
    // mesh's data.
    environment.overrideNpcCode = 1;
    environment.overridePackage = environment.downloadsPath + "/OtherTool/MaleMaidOverride.package";
    if (writeFiles)
        writeOverridePackage(environment.overridePackage, environment.overrideNpcCode);
}

} // namespace demo
