#pragma once
// What a mesh preview draws: the triangles of a package's (or a stored
// body's) mesh data and the texture of a skin package, gathered without any
// window so the console and the windows share it.
#include <optional>
#include <string>

#include "core/package/package.hpp"
#include "core/render/draw_mesh.hpp"
#include "core/resources/rgba_image.hpp"

namespace app::preview3d {

inline constexpr const char* kMeshPreviewTitle = "Mesh Preview";

/// The mesh to draw, or why there is none that the player can be told about.
struct PreviewMesh {
    std::optional<core::render::DrawMesh> mesh;
    std::string problem;  // the message when mesh is empty
};

/// The drawable triangles of an uncompressed mesh data body. origin names
/// the body's file in messages. A body of a version this program does not
/// read, without a drawable group, or whose triangles are all flat, gives a
/// problem; a damaged body throws core::resources::GeometryDataError (a
/// platform::RunError).
PreviewMesh previewMeshFromBody(const std::string& body, const std::string& origin);

/// The same for a loaded package: its first mesh data resource in index
/// order that has triangles to draw (a stand-in without any comes first in
/// some packages), or the first one's problem; "no mesh data" is a problem
/// too. A damaged body met on the way throws.
PreviewMesh previewMeshFromPackage(const PackageFile& package, const std::string& origin);

/// The message of a frame in which nothing could be drawn.
std::string nothingDrawnProblem(const std::string& origin);

/// The texture of a loaded skin package that the picker previews (the first
/// DXT1/DXT3/DXT5 or raw texture, largest level), decoded; an empty image
/// when none is usable or its stream is damaged.
core::resources::RgbaImage skinTexture(const PackageFile& skin);

} // namespace app::preview3d
