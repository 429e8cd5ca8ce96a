/*
 * Resolves a skin package into the mesh, texture and material details the builder window shows,
 * and checks a loaded skin's age and gender against an NPC at save time. msOpenSkinFile records
 * the path and runs resolve under the error trap. Unless resolve reached its end, msOpenSkinFile
 * then clears the boxes and the temporary files. resolve takes the skin's shape key, looks for the
 * mesh in the game's packages and otherwise searches the downloads folder, then reads the textures
 * and the single material into boxes and temporary files. mfblnSkinValid reloads the package from
 * the stored path, and clearAfterSave resets path, boxes and success mark.
 */
#include "app/builder/skin_resolution.hpp"

#include "app/builder/builder_files.hpp"
#include "app/builder/game_mesh_lookup.hpp"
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

// The module name the error trap reports for both guarded entry points.
constexpr const char* kModule = "frmCreateNPCpackage";

// Returns void so that resolve can stop with "return failure(...)"; the icon is Critical unless
// one is given.
void failure(const char* title, const std::string& text, platform::MessageIcon icon = platform::MessageIcon::Critical)
{
    platform::messages().message(title, text, icon);
}

} // namespace

// Fixed file names, so each resolution overwrites the files of the one before.
std::string meshTempPath() { return tempFile("MeshTemp.Gladewick"); }
std::string txmtTempPath() { return tempFile("TXMTTemp.Gladewick"); }

// Example: with "SGResource" at 10 the length byte is read at 28 and the name starts at 29;
// without the marker the length byte is read at 17 (-1 + 18). A missing length byte gives a length
// of 0.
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

// An empty runner makes resolve call findCustomMesh directly.
SkinResolver::SkinResolver(MeshSearchRunner runner) : m_runner(std::move(runner)) {}

void SkinResolver::msOpenSkinFile(const std::string& path)
{
    // The path is stored before resolving, so skinPath() names the last attempt even when it
    // stops. The success mark is reset, so a stop or a trapped failure leaves it false.
    m_skinPath = path;
    m_succeeded = false;
    platform::guardedVoid(kModule, "msOpenSkinFile", [&] { resolve(path); });
    if (!m_succeeded)
        forgetResolution();
}

// Runs after any resolution that did not reach its end, including a failure caught by the trap.
void SkinResolver::forgetResolution()
{
    // Nothing of an earlier skin may stay on show, or be saved.
    const bool meshMissing = m_boxes.txtMeshPackage == kMeshNotFoundText;
    m_boxes = ResolutionBoxes{};
    if (meshMissing)
        m_boxes.txtMeshPackage = kMeshNotFoundText;
    // The temporary files are removed so that a later save cannot pick up the mesh or material of
    // an earlier skin.
    gsKillFile(meshTempPath());
    gsKillFile(txmtTempPath());
}

void SkinResolver::resolve(const std::string& path)
{
    // glngErrLocation records how far resolve got, for the error trap's report; each later stage
    // sets a higher value.
    glngErrLocation = 1000;
    const BuilderTypes& t = types();
    PackageFile skin;
    gsLoadPackage(path, skin);

    ResourceKey shapeKey;
    // skinShapeKey either fills shapeKey or returns a stop whose title and text are shown as a
    // critical message.
    if (const ResolutionStop stop = skinShapeKey(skin, shapeKey); stop.stopped())
        return failure(stop.title.c_str(), stop.text);

    GameMesh game = findGameMesh(shapeKey);
    // A negative source means the mesh is in none of the game's packages, so the custom search
    // runs.
    if (game.source < 0) {
        glngErrLocation = 8000;
        const MeshSearchRequest request{gstrDataPath + "/Downloads", shapeKey.GroupID, shapeKey.InstanceID,
                                        shapeKey.ResourceID};
        const std::string meshPackage = m_runner ? m_runner(request) : findCustomMesh(request);
        // Not found: the Reload button is shown and the not-found text stays. m_succeeded stays
        // false, so msOpenSkinFile still clears the texture boxes and temporary files, while
        // reloadVisible() stays true.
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
        // For a custom mesh the name is read from the mesh temporary file, not from a body held in
        // memory.
        m_boxes.txtMeshName = meshNameFromBody(readWholeFile(meshTempPath()));
        m_boxes.txtMeshType = "User Made Custom Mesh";
    } else {
        if (game.stop.stopped())
            return failure(game.stop.title.c_str(), game.stop.text);
        // Game mesh: the old file is removed and this body is written, so MeshTemp holds this
        // skin's mesh.
        gsKillFile(meshTempPath());
        writeWholeFile(meshTempPath(), game.body);
        glngErrLocation = 7000;
        m_boxes.txtMeshPackage = gameMeshPackage(game.source);
        m_boxes.txtMeshType = gameMeshType(game.source);
        m_boxes.txtMeshName = meshNameFromBody(game.body);
    }

    glngErrLocation = 10000;
    // Cleared first because only a texture of format 6 sets it. A skin without one shows no bump
    // file.
    m_boxes.txtBUMPfile.clear();
    std::vector<PackageResource> textures;
    gflngGetPackageFilesOfType(skin, textures, {t.texture});
    // The four texture temporary files are removed before any texture is read.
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
        // A texture of format 5 or 1 fills the texture box, one of format 6 fills the bump box,
        // and any other format fills neither.
        if (texture.Format == 5 || texture.Format == 1)
            m_boxes.txtTextureFile = texture.ResourceName;
        glngErrLocation = 11400;
        if (texture.Format == 6)
            m_boxes.txtBUMPfile = texture.ResourceName;
    }

    glngErrLocation = 12000;
    gsKillFile(txmtTempPath());
    std::string body;
    int materials = 0;
    // Exactly one material is required. With fewer than two a plain message is shown. With more,
    // the count is given; for example, 3 gives "The skin has 3 materials (TXMT)".
    if (!firstBody(skin, {t.material}, body, &materials) || materials != 1) {
        if (materials < 2)
            return failure("FATAL ERROR", "TXMT NOT FOUND!", platform::MessageIcon::Exclamation);
        return platform::messages().messageWithDetails(
            "FATAL ERROR", "TXMT NOT FOUND!",
            "The skin has " + std::to_string(materials) +
                " materials (TXMT); only skins with one material can be used.",
            platform::MessageIcon::Exclamation);
    }
    // The material body is written only after every check has passed. The success mark is set
    // last, so any earlier return leaves it false.
    writeWholeFile(txmtTempPath(), body);
    m_succeeded = true;
}

// Rereads the package from m_skinPath. Without a property set, set stays default-constructed. An
// unexpected failure goes to the trap and gives false.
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

// Neither the temporary files nor the Reload button's visibility are touched here.
void SkinResolver::clearAfterSave()
{
    m_skinPath.clear();
    m_boxes = ResolutionBoxes{};
    m_succeeded = false;
}

} // namespace app::builder
