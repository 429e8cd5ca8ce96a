#pragma once
// The skin grid's thumbnails drawn as the builder dresses a figure: meshes
// resolved by the builder's SkinMeshResolver.
#include <memory>

#include "app/builder/skin_mesh_resolver.hpp"
#include "app/skin_index/skin_thumbnails.hpp"

namespace app::builder {

std::shared_ptr<app::skin_index::FigureDrawer> thumbnailFigures(std::shared_ptr<SkinMeshResolver> meshes);

} // namespace app::builder
