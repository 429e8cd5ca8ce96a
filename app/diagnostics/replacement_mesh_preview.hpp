#pragma once
// The 3D preview of a stored or installed replacement package: the
// package's own mesh data in the texture of the skin its record names.
#include <string>

#include "app/preview3d/mesh_preview_source.hpp"

namespace app::diagnostics {

struct ReplacementPreview {
    std::string npcName;  // the record's "NPC Type", or the package's file name
    app::preview3d::PreviewMesh mesh;
    core::resources::RgbaImage texture;  // empty when the skin was not found or has no texture
};

/// Reads the package at packagePath and, when skinPackagePath is not empty,
/// the skin package's texture. A package or skin that cannot be opened is a
/// problem (or no texture); a damaged body in the package throws
/// platform::RunError.
ReplacementPreview replacementMeshPreview(const std::string& packagePath, const std::string& skinPackagePath);

} // namespace app::diagnostics
