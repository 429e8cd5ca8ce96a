#pragma once
// The figure dressed in a skin: the skin's mesh (resolved as the builder
// does) drawn in the skin's texture by the 3D preview's renderer, seen from
// the front on a transparent background. The picker's thumbnails and the
// console's render of a skin package are this picture.
#include <memory>
#include <string>

#include "app/builder/skin_mesh_resolver.hpp"
#include "core/resources/rgba_image.hpp"

namespace app::builder {

/// A skin package read for drawing: its mesh (or why none) and its texture.
struct SkinOnBody {
    SkinMesh mesh;
    core::resources::RgbaImage texture;  // empty when the skin has no usable texture
};

/// Reads the skin at path and resolves its mesh; quiet: a skin that cannot
/// be read is a stop too.
SkinOnBody readSkinOnBody(const std::string& path, SkinMeshResolver& meshes);

struct DressedFigure {
    /// size x size: the figure, alpha 0 around it. Where no mesh resolves,
    /// the texture sheet scaled to fit size x size; empty when the skin has
    /// no texture either (or cannot be read).
    core::resources::RgbaImage picture;
    bool dressed = false;     // picture shows the figure
    std::string meshPackage;  // the mesh's package, when dressed
    ResolutionStop stop;      // why the figure could not be drawn
};

DressedFigure drawDressedFigure(const std::string& skinPath, SkinMeshResolver& meshes, int size,
                                double yawDegrees = 0);

/// image scaled down (never up) to fit within size x size, each pixel the
/// average of the pixels it covers.
core::resources::RgbaImage scaledToFit(const core::resources::RgbaImage& image, int size);

} // namespace app::builder
