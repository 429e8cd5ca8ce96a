#pragma once
// The demo game's own mesh packages: for each mesh a shape in Sims05, a
// geometric node (and its name-map entry) in Sims04 and the mesh data in
// Sims03, in the base game's and the two expansions' folders.
#include <string>
#include <vector>

#include "demo/demo_environment.hpp"
#include "demo/demo_ids.hpp"

namespace demo {

/// What a chain is made from; the ids follow from the names.
struct MeshSpec {
    Edition edition = Edition::Base;
    std::int32_t npcCode = -1;   // GMDC keyed with this NPC's mesh ids; -1 for made-up ids
    std::string meshName;        // e.g. "afBodyMaid"
    std::string shapeVariant;    // varies the shape's resource id of a second copy
};

/// The chain's keys and names for recipe (ids derived, NPC ids from the catalogue).
DemoMesh describeMesh(const MeshSpec& recipe);

/// The three resources of a chain: shape, geometric node, mesh data.
struct MeshResources {
    DemoResource shape;
    DemoResource node;
    DemoResource meshData;
};
MeshResources meshResources(const DemoMesh& mesh);

/// The chains of the demo game, in the order they are written.
std::vector<DemoMesh> gameMeshes();

/// Writes Sims05, Sims04 and Sims03 of the three editions below the install
/// folders (each ending with "/") holding the chains of gameMeshes().
void writeGameMeshPackages(const std::string& sims2Path, const std::string& universityPath,
                           const std::string& nightlifePath);

} // namespace demo
