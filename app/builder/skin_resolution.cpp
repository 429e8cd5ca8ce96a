#include "app/builder/skin_resolution.hpp"

#include <array>

#include "app/builder/builder_files.hpp"
#include "app/builder/skin_fit.hpp"
#include "app/shell/game_packages.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/binary_support.hpp"
#include "core/package/package.hpp"
#include "core/resources/property_set.hpp"
#include "core/resources/scenegraph.hpp"
#include "core/resources/texture.hpp"
#include "core/resources/texture_stream.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

namespace {

constexpr const char* kModule = "frmCreateNPCpackage";

/// One place the game's own meshes come from: its three packages and labels.
struct MeshSource {
    const PackageFile* shapes;
    const PackageFile* nodes;
    const PackageFile* meshes;
    const std::string* installFolder;
    const char* meshPackage;  // below the install folder
    const char* meshType;
};

std::array<MeshSource, 3> meshSources()
{
    return {{
        {&gudtBaseSims05, &gudtBaseSims04, &gudtBaseSims03, &gstrSims2Path, "TSData/Res/Sims3D/Sims03.package",
         "Maxis Mesh - Sims 2"},
        {&gudtUniversitySims05, &gudtUniversitySims04, &gudtUniversitySims03, &gstrUniversityPath,
         "TSData/Res/3D/Sims03.package", "Maxis Mesh - Sims 2 University"},
        {&gudtNightlifeSims05, &gudtNightlifeSims04, &gudtNightlifeSims03, &gstrNightlifePath,
         "TSData/Res/3D/Sims03.package", "Maxis Mesh - Sims 2 Nightlife"},
    }};
}

/// The mesh package as the user's file system spells it, when it exists.
std::string longMeshPackagePath(const MeshSource& source)
{
    const std::string path = *source.installFolder + source.meshPackage;
    const std::string resolved = platform::resolvePath(path);
    return resolved.empty() ? path : resolved;
}

void failure(const char* title, const std::string& text, platform::MessageIcon icon = platform::MessageIcon::Critical)
{
    platform::messages().message(title, text, icon);
}

} // namespace

std::string meshTempPath() { return tempFile("MeshTemp.Gladewick"); }
std::string txmtTempPath() { return tempFile("TXMTTemp.Gladewick"); }

std::string meshNameFromBody(const std::string& meshBody)
{
    // The name follows "SGResource", the block id (4), the version (4) and
    // a one-byte length. Without the marker it is read as if at position -1.
    const std::size_t found = meshBody.find("SGResource");
    const std::size_t lengthAt = found == std::string::npos ? 17 : found + 18;
    const std::string lengthByte = core::package::bytesAt(meshBody, lengthAt, 1);
    const std::size_t length = lengthByte.empty() ? 0 : static_cast<unsigned char>(lengthByte[0]);
    return core::package::bytesAt(meshBody, lengthAt + 1, length);
}

SkinResolver::SkinResolver(MeshSearchRunner runner) : m_runner(std::move(runner)) {}

void SkinResolver::msOpenSkinFile(const std::string& path)
{
    m_skinPath = path;
    m_succeeded = false;
    platform::guardedVoid(kModule, "msOpenSkinFile", [&] { resolve(path); });
    if (!m_succeeded)
        forgetResolution();
}

void SkinResolver::forgetResolution()
{
    // Nothing of an earlier skin may stay on show, or be saved.
    const bool meshMissing = m_boxes.txtMeshPackage == kMeshNotFoundText;
    m_boxes = ResolutionBoxes{};
    if (meshMissing)
        m_boxes.txtMeshPackage = kMeshNotFoundText;
    gsKillFile(meshTempPath());
    gsKillFile(txmtTempPath());
}

void SkinResolver::resolve(const std::string& path)
{
    glngErrLocation = 1000;
    const BuilderTypes& t = types();
    PackageFile skin;
    gsLoadPackage(path, skin);

    std::string body;
    if (!firstBody(skin, {t.skinDefinition}, body))
        return failure("Skin Load Failure", "SKIN file def not found!");
    SkinDefinition definition;
    gsReadSKIN(body, definition);
    const ResourceKey shapeKey = gfudtGetSKINFileRef(definition, t.shape);
    if (shapeKey.TypeID != t.shape)
        return failure("Skin Load Failure", "SHPE link not found!");

    glngErrLocation = 2000;
    const auto sources = meshSources();
    const MeshSource* source = nullptr;
    for (std::size_t s = 0; s < sources.size() && !source; ++s) {
        if (s > 0 && *sources[s].installFolder == kNotFound)
            continue;
        std::vector<PackageResource> shapes;
        if (gflngGetPackageFilesOfType(*sources[s].shapes, shapes, {t.shape, shapeKey.GroupID, shapeKey.InstanceID}) > 0)
            source = &sources[s];
    }

    if (!source) {
        glngErrLocation = 8000;
        const MeshSearchRequest request{gstrDataPath + "/Downloads", shapeKey.GroupID, shapeKey.InstanceID,
                                        shapeKey.ResourceID};
        const std::string meshPackage = m_runner ? m_runner(request) : findCustomMesh(request);
        if (meshPackage.empty()) {
            platform::messages().messageWithDetails(
                "Mesh Package Not Found", "The mesh package for the selected skin was not found.\n",
                "Put the package that holds this skin's mesh anywhere below " + request.meshPath +
                    ", then press \"Reload Skin\".",
                platform::MessageIcon::Exclamation);
            m_boxes.txtMeshPackage = kMeshNotFoundText;
            m_boxes.txtMeshType.clear();
            m_boxes.txtMeshName.clear();
            m_reloadVisible = true;
            return;
        }
        m_boxes.txtMeshPackage = meshPackage;
        glngErrLocation = 9000;
        m_boxes.txtMeshName = meshNameFromBody(readWholeFile(meshTempPath()));
        m_boxes.txtMeshType = "User Made Custom Mesh";
    } else {
        glngErrLocation = 3000;
        firstBody(*source->shapes, {t.shape, shapeKey.GroupID, shapeKey.InstanceID}, body);
        RcolHeader shapeHeader;
        gsReadRCOLHeader(body, shapeHeader);
        ShapeBlock shape;
        gsReadRCOLSHPE(shapeHeader.Blocks, shape);

        glngErrLocation = 4000;
        if (!firstBody(*source->nodes, {t.nameMap}, body))
            return failure("Mesh Load Failure", "NMAP not found!");
        NameMap nameMap;
        gsReadNMAP(body, nameMap);

        glngErrLocation = 5000;
        const NameMapEntry* node = nullptr;
        if (!shape.Items.empty())
            for (const auto& entry : nameMap.Entries)
                if (platform::equalsIgnoreCase(entry.Name, shape.Items.front().Name)) {
                    node = &entry;
                    break;
                }
        if (!node)
            return failure("Mesh Load Failure", "GMND name not found!");
        if (!firstBody(*source->nodes, {t.geometricNode, node->GroupID, node->InstanceID}, body))
            return failure("Mesh Load Failure", "GMND not found!");

        RcolHeader nodeHeader;
        gsReadRCOLHeader(body, nodeHeader);
        const ResourceKey* meshLink = nullptr;
        for (const auto& link : nodeHeader.Links)
            if (link.TypeID == t.meshData) {
                meshLink = &link;
                break;
            }
        glngErrLocation = 6000;
        if (!meshLink ||
            !firstBody(*source->meshes, {t.meshData, meshLink->GroupID, meshLink->InstanceID, meshLink->ResourceID},
                       body))
            return failure("Mesh Load Failure", "GMDC not found!");

        gsKillFile(meshTempPath());
        writeWholeFile(meshTempPath(), body);
        glngErrLocation = 7000;
        m_boxes.txtMeshPackage = longMeshPackagePath(*source);
        m_boxes.txtMeshType = source->meshType;
        m_boxes.txtMeshName = meshNameFromBody(body);
    }

    glngErrLocation = 10000;
    m_boxes.txtBUMPfile.clear();
    std::vector<PackageResource> textures;
    gflngGetPackageFilesOfType(skin, textures, {t.texture});
    for (const char* name : {"TextureTemp.Gladewick", "TextureData.Gladewick", "BumpTemp.Gladewick",
                             "BumpData.Gladewick"})
        gsKillFile(tempFile(name));
    // Every texture is visited, so the last one of each kind is shown.
    for (const PackageResource& textureResource : textures) {
        glngErrLocation = 11000;
        // Only the name and format are shown, so only the fields before the
        // images are expanded.
        const TextureBlock texture = core::resources::readTextureHead(storedBody(textureResource));
        glngErrLocation = 11200;
        if (texture.Format == 5 || texture.Format == 1)
            m_boxes.txtTextureFile = texture.ResourceName;
        glngErrLocation = 11400;
        if (texture.Format == 6)
            m_boxes.txtBUMPfile = texture.ResourceName;
    }

    glngErrLocation = 12000;
    gsKillFile(txmtTempPath());
    int materials = 0;
    if (!firstBody(skin, {t.material}, body, &materials) || materials != 1) {
        if (materials < 2)
            return failure("FATAL ERROR", "TXMT NOT FOUND!", platform::MessageIcon::Exclamation);
        return platform::messages().messageWithDetails(
            "FATAL ERROR", "TXMT NOT FOUND!",
            "The skin has " + std::to_string(materials) +
                " materials (TXMT); only skins with one material can be used.",
            platform::MessageIcon::Exclamation);
    }
    writeWholeFile(txmtTempPath(), body);
    m_succeeded = true;
}

bool SkinResolver::mfblnSkinValid(std::int32_t npcCode)
{
    return platform::guarded(kModule, "mfblnSkinValid", false, [&] {
        glngErrLocation = 1000;
        PackageFile package;
        gsLoadPackage(m_skinPath, package);
        PropertySet set;
        std::string body;
        if (firstBody(package, {types().propertySet}, body))
            gsReadPropertySet(body, set);
        glngErrLocation = 2000;
        // Every "age" and "gender" in order; the first that does not suit the NPC stops it.
        if (const auto refused = saveRefusal(traitsOf(set), npcCode)) {
            failure("Invalid Selection",
                    refused->kind == TraitValue::Age
                        ? "The skin selected is not the appropriate age for the selected NPC."
                        : "The skin selected is not the appropriate gender for the selected NPC.",
                    platform::MessageIcon::Exclamation);
            return false;
        }
        return true;
    });
}

void SkinResolver::clearAfterSave()
{
    m_skinPath.clear();
    m_boxes = ResolutionBoxes{};
    m_succeeded = false;
}

} // namespace app::builder
