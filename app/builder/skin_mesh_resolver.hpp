#pragma once
// Skin resolution without a window: the mesh a skin is drawn on, found as
// the builder finds it (the game's own meshes first, then a custom mesh
// below Downloads), with the resolution's message kept as text instead of
// shown, and no temporary files written. Meshes are kept by shape, so a
// grid of skins that share a body reads that body once. Safe to share
// between threads; the work runs under platform::QuietThreadScope.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/builder/custom_mesh_catalogue.hpp"
#include "app/builder/game_mesh_lookup.hpp"
#include "core/package/package.hpp"
#include "core/render/draw_mesh.hpp"

namespace app::builder {

/// The mesh a skin resolves to, or why it has none.
struct SkinMesh {
    std::shared_ptr<const core::render::DrawMesh> mesh;  // null when none
    std::string meshPackage;  // the package the mesh data came from, full path
    bool custom = false;      // found below Downloads, not in the game
    ResolutionStop stop;      // the resolution's message when mesh is null
};

class SkinMeshResolver {
public:
    /// downloads: the folder the custom mesh search walks (gstrDataPath + "/Downloads").
    explicit SkinMeshResolver(std::string downloads);

    /// The mesh of a loaded skin package. Never shows a message nor reports
    /// to the error trap; a damaged mesh is a stop naming its package.
    SkinMesh meshOf(const PackageFile& skin);

    /// Forgets the custom meshes found so far (Downloads changed).
    void forgetCustomMeshes();

private:
    SkinMesh resolveShape(const ResourceKey& shape);

    std::string m_downloads;
    std::mutex m_mutex;
    std::unordered_map<std::string, SkinMesh> m_byShape;
    std::optional<CustomMeshCatalogue> m_catalogue;
};

/// The message of a custom mesh search that found nothing.
ResolutionStop meshNotFoundStop();

} // namespace app::builder
