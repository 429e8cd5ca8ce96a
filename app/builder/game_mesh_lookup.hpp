#pragma once
// The steps of skin resolution that find a skin's mesh, shared by the
// builder's resolution (which tells each stop in a message box) and the
// quiet resolution behind thumbnails and the picker's 3D view (which only
// keeps the message): the skin's shape reference, and the chain from the
// shape through the game's name map and geometric node to the mesh data.
#include <string>

#include "core/package/package.hpp"
#include "core/resources/scenegraph.hpp"

namespace app::builder {

/// Why a step stopped: the title and text of the resolution's message box.
struct ResolutionStop {
    std::string title;
    std::string text;
    bool stopped() const { return !text.empty(); }
    friend bool operator==(const ResolutionStop&, const ResolutionStop&) = default;
};

/// The shape the skin's first SKIN definition names (its first reference
/// of type SHPE); a stop when there is no definition or no such reference.
ResolutionStop skinShapeKey(const PackageFile& skin, ResourceKey& shape);

/// The game's three mesh sources, searched in this order.
inline constexpr int kGameMeshSources = 3;

struct GameMesh {
    /// 0 base game, 1 University, 2 Nightlife: the first whose shapes hold
    /// the shape (an expansion without an install folder is not searched);
    /// -1 when none does, and the custom mesh search takes over.
    int source = -1;
    std::string body;  // the uncompressed mesh data, when found
    ResolutionStop stop;
};

/// Follows shape through the game's loaded mesh packages to its mesh data.
GameMesh findGameMesh(const ResourceKey& shape);

/// The mesh package of a source as the file system spells it, when it
/// exists, and the mesh type text the builder shows for it.
std::string gameMeshPackage(int source);
std::string gameMeshType(int source);

} // namespace app::builder
