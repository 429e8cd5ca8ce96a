/*
 * Finds a skin's mesh by following references through the game's packages: skinShapeKey reads the
 * skin's SKIN definition for its shape key, and findGameMesh takes that key through the base game
 * and expansion shape, node and mesh packages. Each step that fails fills a ResolutionStop with a
 * title and text; an empty stop means the step succeeded. glngErrLocation is advanced at each
 * stage so a trapped error reports how far the search got. gameMeshPackage and gameMeshType turn
 * the source index that findGameMesh found into a path and a label.
 */
#include "app/builder/game_mesh_lookup.hpp"

#include <array>
#include <vector>

#include "app/builder/builder_files.hpp"
#include "app/shell/game_packages.hpp"
#include "core/resources/property_set.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

namespace {

/// One place the game's own meshes come from: its three packages and labels.
struct MeshSource {
    // The packages searched for the shape, then for the name map and geometric node, then for the
    // mesh data.
    const PackageFile* shapes;
    const PackageFile* nodes;
    const PackageFile* meshes;
    const std::string* installFolder;
    const char* meshPackage;  // below the install folder
    const char* meshType;
};

// Built afresh on each call; every entry points at globals, so it reflects install folders as they
// are at the time of the call.
std::array<MeshSource, kGameMeshSources> meshSources()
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

ResolutionStop meshStop(const char* text) { return {"Mesh Load Failure", text}; }

} // namespace

ResolutionStop skinShapeKey(const PackageFile& skin, ResourceKey& shape)
{
    const BuilderTypes& t = types();
    std::string body;
    // Only the first body of the SKIN definition type is read; a skin without one stops here.
    if (!firstBody(skin, {t.skinDefinition}, body))
        return {"Skin Load Failure", "SKIN file def not found!"};
    SkinDefinition definition;
    gsReadSKIN(body, definition);
    shape = gfudtGetSKINFileRef(definition, t.shape);
    // The returned key's type is checked because a definition without a SHPE reference gives a key
    // of some other type.
    if (shape.TypeID != t.shape)
        return {"Skin Load Failure", "SHPE link not found!"};
    return {};
}

GameMesh findGameMesh(const ResourceKey& shapeKey)
{
    const BuilderTypes& t = types();
    GameMesh found;
    glngErrLocation = 2000;
    const auto sources = meshSources();
    // The loop ends at the first source whose shape package holds the key, so the base game wins
    // over the expansions. Source 0 is searched even without an install folder; later sources are
    // skipped when their folder is kNotFound.
    for (int s = 0; s < kGameMeshSources && found.source < 0; ++s) {
        const MeshSource& source = sources[static_cast<std::size_t>(s)];
        if (s > 0 && *source.installFolder == kNotFound)
            continue;
        std::vector<PackageResource> shapes;
        if (gflngGetPackageFilesOfType(*source.shapes, shapes, {t.shape, shapeKey.GroupID, shapeKey.InstanceID}) > 0)
            found.source = s;
    }
    // No source found: the stop stays empty, so callers see no failure and go on to their own mesh
    // search.
    if (found.source < 0)
        return found;
    const MeshSource& source = sources[static_cast<std::size_t>(found.source)];

    glngErrLocation = 3000;
    std::string body;
    // The result is not checked, since the loop above has just found this resource.
    firstBody(*source.shapes, {t.shape, shapeKey.GroupID, shapeKey.InstanceID}, body);
    RcolHeader shapeHeader;
    gsReadRCOLHeader(body, shapeHeader);
    ShapeBlock shape;
    gsReadRCOLSHPE(shapeHeader.Blocks, shape);

    glngErrLocation = 4000;
    if (!firstBody(*source.nodes, {t.nameMap}, body)) {
        found.stop = meshStop("NMAP not found!");
        return found;
    }
    NameMap nameMap;
    gsReadNMAP(body, nameMap);

    glngErrLocation = 5000;
    const NameMapEntry* node = nullptr;
    // Only the shape's first item is used; its name is matched case-insensitively, and the first
    // matching name map entry gives the group and instance of the geometric node.
    if (!shape.Items.empty())
        for (const auto& entry : nameMap.Entries)
            if (platform::equalsIgnoreCase(entry.Name, shape.Items.front().Name)) {
                node = &entry;
                break;
            }
    if (!node) {
        found.stop = meshStop("GMND name not found!");
        return found;
    }
    if (!firstBody(*source.nodes, {t.geometricNode, node->GroupID, node->InstanceID}, body)) {
        found.stop = meshStop("GMND not found!");
        return found;
    }

    RcolHeader nodeHeader;
    gsReadRCOLHeader(body, nodeHeader);
    const ResourceKey* meshLink = nullptr;
    // The first link of the mesh data type is taken; later such links are ignored.
    for (const auto& link : nodeHeader.Links)
        if (link.TypeID == t.meshData) {
            meshLink = &link;
            break;
        }
    glngErrLocation = 6000;
    // Unlike the node lookup, the mesh lookup also matches the link's resource ID. On failure the
    // body is cleared, so a found source with an empty body and a stop means the chain broke at
    // the last step.
    if (!meshLink ||
        !firstBody(*source.meshes, {t.meshData, meshLink->GroupID, meshLink->InstanceID, meshLink->ResourceID},
                   found.body)) {
        found.stop = meshStop("GMDC not found!");
        found.body.clear();
    }
    return found;
}

std::string gameMeshPackage(int source)
{
    const auto sources = meshSources();
    // at() throws std::out_of_range for any index outside the three sources, -1 included.
    const MeshSource& from = sources.at(static_cast<std::size_t>(source));
    // The relative path is appended as it stands, with no separator added.
    const std::string path = *from.installFolder + from.meshPackage;
    const std::string resolved = platform::resolvePath(path);
    // When resolvePath gives empty text the joined path is returned unchanged.
    return resolved.empty() ? path : resolved;
}

std::string gameMeshType(int source)
{
    const auto sources = meshSources();
    return sources.at(static_cast<std::size_t>(source)).meshType;
}

} // namespace app::builder
