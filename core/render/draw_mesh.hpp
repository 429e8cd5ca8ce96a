#pragma once
// The triangles of mesh data that a body view shows, as separate corners
// (three per triangle) with their positions, normals and texture coordinates.
#include <string>
#include <vector>

#include "core/resources/geometry_data.hpp"

namespace core::render {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Vec2 {
    float u = 0, v = 0;
};

struct DrawMesh {
    std::vector<Vec3> positions;  // three corners per triangle
    std::vector<Vec3> normals;    // per corner; the face's own where the mesh has none
    std::vector<Vec2> uvs;        // per corner; (0, 0) where the mesh has none
    std::vector<std::string> drawnGroups;
    std::vector<std::string> leftOutGroups;  // shadows and groups of other primitive kinds

    std::size_t triangleCount() const { return positions.size() / 3; }
};

/// Whether the game leaves this group out of a body view: a shadow, by the
/// group's flag or its name, or a group that is not a triangle list.
bool isLeftOut(const core::resources::GeometryGroup& group);

/// The triangles of every group that is not left out. Throws
/// core::resources::GeometryDataError when a drawn group names a missing
/// linkage, has no positions, or a face index (or its alias) past its data.
DrawMesh drawableMesh(const core::resources::GeometryData& data);

} // namespace core::render
