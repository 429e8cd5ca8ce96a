/*
 * Defines the NPC meshes of three editions, derives the keys of each mesh's shape, geometric node
 * and mesh data, and writes them into per-edition packages. describeMesh computes keys from
 * lower-cased names through idFromName, taking mesh-data keys from the NPC catalogue when the mesh
 * has an NPC code. meshResources renders the three resource bodies, with the node pointing at the
 * mesh-data key. writeGameMeshPackages puts each edition's shapes, nodes and mesh data into
 * separate packages and adds a name map for the nodes.
 */
#include "demo/game_meshes.hpp"

#include "core/catalogue/npc_table.hpp"
#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/geometry_data.hpp"
#include "core/resources/resource_writers.hpp"
#include "demo/humanoid_mesh.hpp"
#include "platform/ascii_case.hpp"

namespace demo {
namespace {

constexpr const char* kShapeType = "FC6EB1F7";
constexpr const char* kNameMapType = "4E6D6150";
constexpr const char* kNodeType = "7BA3838C";
constexpr const char* kMeshDataType = "AC4F8687";
constexpr const char* kResourceNodeType = "E519C933";

// A dozen NPC meshes across the three editions, and a second copy of the
// female maid's shape in University (same group and instance) that leads to
// a different mesh: resolution must take the base game's.
const std::vector<MeshSpec>& gameMeshSpecs()
{
    // The campus entry has npcCode -1, so its mesh data is keyed by name and differs from the
    // catalogue's afBodyMaid mesh data.
    static const std::vector<MeshSpec> specs = {
        {Edition::Base, 0, "afBodyMaid", ""},
        {Edition::Base, 1, "amBodyMaid", ""},
        {Edition::Base, 6, "afBodyPolice", ""},
        {Edition::Base, 7, "amBodyPolice", ""},
        {Edition::Base, 9, "amBodyFirefighter", ""},
        {Edition::Base, 22, "tfBodyClerk", ""},
        {Edition::Base, 27, "efBodyNanny", ""},
        {Edition::University, 103, "amBodyBartender", ""},
        {Edition::University, 108, "efBodyCoach", ""},
        {Edition::University, 110, "afBodyCheerleader", ""},
        {Edition::University, -1, "afBodyMaid", "campus"},
        {Edition::Nightlife, 201, "amBodyWaiter", ""},
        {Edition::Nightlife, 204, "efBodyChef", ""},
    };
    return specs;
}

std::string installSubfolder(Edition edition)
{
    // Folders are joined to these without a separator; the results match meshPackageOf's paths.
    return edition == Edition::Base ? "TSData/Res/Sims3D/" : "TSData/Res/3D/";
}

} // namespace

DemoMesh describeMesh(const MeshSpec& recipe)
{
    const std::string group = gfstr4HexToSimsID(kGameGroup);
    // The variant is appended as given ("campus"), while meshName gets "Campus". Stem feeds the
    // node name and the shape's resource id.
    const std::string stem = recipe.shapeVariant.empty() ? recipe.meshName : recipe.meshName + recipe.shapeVariant;
    DemoMesh mesh;
    mesh.edition = recipe.edition;
    mesh.npcCode = recipe.npcCode;
    mesh.meshName = recipe.shapeVariant.empty() ? recipe.meshName : recipe.meshName + "Campus";
    // The shape spells the node name as written; the name map in lower case,
    // as resolution matches them without regard to case.
    mesh.nodeName = stem + "_tslocator_gmnd";
    // The instance comes from meshName alone, so the campus copy shares group and instance with
    // the base maid's shape and differs only in its resource id.
    mesh.shape = makeKey(kShapeType, group, idFromName(platform::asciiLower(recipe.meshName) + "_shpe"),
                         idFromName(platform::asciiLower(stem) + "_shpe_resource"));
    mesh.node = makeKey(kNodeType, group, idFromName(platform::asciiLower(mesh.nodeName)),
                        idFromName(platform::asciiLower(mesh.nodeName) + "_resource"));
    if (recipe.npcCode >= 0) {
        core::catalogue::loadCatalogue();
        // Catalogue slot npcCode + 1, the same indexing writeOverridePackage uses, so overrides
        // hit these exact keys.
        const NpcResourceIDs& ids = gudtMeshIDs.at(static_cast<std::size_t>(recipe.npcCode) + 1);
        mesh.meshData = keyFromText(kMeshDataType, ids.GroupID, ids.InstanceID, ids.ResourceID);
    } else {
        // The name includes "Campus" for the variant, so its mesh-data key is distinct from the
        // base mesh's.
        mesh.meshData = makeKey(kMeshDataType, group, idFromName(platform::asciiLower(mesh.meshName) + "_gmdc"),
                                idFromName(platform::asciiLower(mesh.meshName) + "_gmdc_resource"));
    }
    return mesh;
}

MeshResources meshResources(const DemoMesh& mesh)
{
    using namespace core::resources;
    MeshResources resources;
    // The shape is named in lower case but lists nodeName as written, matching the case rule noted
    // above.
    resources.shape = {mesh.shape, writeShapeResource(platform::asciiLower(mesh.meshName) + "_shpe", {mesh.nodeName})};
    // The node body embeds the mesh-data key; this is the link a reader follows from node to mesh
    // data.
    resources.node = {mesh.node, writeGeometricNode(mesh.nodeName, mesh.meshData)};
    // These resources are built without a compress flag; callers set it afterwards.
    resources.meshData = {mesh.meshData, writeGeometryDataResource(humanoidMesh(mesh.meshName))};
    return resources;
}

std::vector<DemoMesh> gameMeshes()
{
    std::vector<DemoMesh> meshes;
    // The list is rebuilt, and the catalogue consulted, on every call.
    for (const MeshSpec& recipe : gameMeshSpecs())
        meshes.push_back(describeMesh(recipe));
    return meshes;
}

void writeGameMeshPackages(const std::string& sims2Path, const std::string& universityPath,
                           const std::string& nightlifePath)
{
    const std::string group = gfstr4HexToSimsID(kGameGroup);
    const Edition editions[] = {Edition::Base, Edition::University, Edition::Nightlife};
    const std::string folders[] = {sims2Path, universityPath, nightlifePath};
    // Walks the parallel editions and folders arrays together; index e picks both.
    for (int e = 0; e < 3; ++e) {
        std::vector<DemoResource> shapes, nodes, meshData;
        std::vector<NameMapEntry> nameMap;
        // A resource node first, so a package never starts with what is looked for.
        shapes.push_back({makeKey(kResourceNodeType, group, idFromName("demo_cres_" + std::to_string(e)),
                                  gfstr4HexToSimsID("00000000")),
                          core::resources::writeRcol({}, {gfstr4HexToSimsID(kResourceNodeType)}, "cResourceNode"),
                          false});
        int count = 0;
        for (const DemoMesh& mesh : gameMeshes()) {
            if (mesh.edition != editions[e])
                continue;
            MeshResources resources = meshResources(mesh);
            // Every third resource of a kind is stored compressed, as the game does with many.
            resources.shape.compress = count % 3 == 1;
            resources.node.compress = count % 3 == 2;
            resources.meshData.compress = count % 3 == 0;
            shapes.push_back(resources.shape);
            nodes.push_back(resources.node);
            meshData.push_back(resources.meshData);
            // The name map stores the lower-cased node name against the node's group and instance.
            nameMap.push_back({mesh.node.GroupID, mesh.node.InstanceID, platform::asciiLower(mesh.nodeName)});
            ++count;
        }
        // The name map comes after the nodes it names, compressed in the expansions.
        nodes.push_back({makeKey(kNameMapType, group, gfstr4HexToSimsID(kNodeType), gfstr4HexToSimsID("00000000")),
                         core::resources::writeNameMap(nameMap), e != 0});
        const std::string folder = folders[e] + installSubfolder(editions[e]);
        // Each edition gets three packages: shapes (with the resource node first) in Sims05, nodes
        // and name map in Sims04, mesh data in Sims03.
        writeDemoPackage(folder + "Sims05.package", shapes);
        writeDemoPackage(folder + "Sims04.package", nodes);
        writeDemoPackage(folder + "Sims03.package", meshData);
    }
}

} // namespace demo
