#pragma once
// The triangles of mesh data that a body view shows, as separate corners
// (three per triangle) with their positions, normals and texture coordinates.
#include <cstdint>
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

/// Bounds on what one mesh may cost to draw. Real bodies hold a few thousand
/// triangles in a few dozen groups; hostile ones claim millions in a small
/// compressed file.
inline constexpr std::uint32_t kMostGroupsRead = 4096;
inline constexpr std::size_t kMostTrianglesDrawn = 400000;

struct DrawMesh {
    std::vector<Vec3> positions;  // three corners per triangle
    std::vector<Vec3> normals;    // per corner; the face's own where the mesh has none
    std::vector<Vec2> uvs;        // per corner; (0, 0) where the mesh has none
    std::vector<std::string> drawnGroups;
    std::vector<std::string> leftOutGroups;  // shadows and groups of other primitive kinds
    std::size_t flatTriangles = 0;     // no area, or corners that are not numbers: never drawn
    std::size_t trianglesPastLimit = 0;  // after kMostTrianglesDrawn
    std::uint32_t groupsPastLimit = 0;   // after kMostGroupsRead, not read

    std::size_t triangleCount() const { return positions.size() / 3; }
    /// What a limit left out, in a sentence for the player; empty when nothing.
    std::string limitNote() const;
};

/// Whether the game leaves this group out of a body view: a shadow, by the
/// group's flag or its name, or a group that is not a triangle list.
bool isLeftOut(const core::resources::GeometryGroup& group);

/// The triangles of every group that is not left out, up to
/// kMostTrianglesDrawn; flat triangles are counted, not kept. Throws
/// core::resources::GeometryDataError when a drawn group names a missing
/// linkage, has no positions, or a face index (or its alias) past its data;
/// every face read is checked, kept or not.
DrawMesh drawableMesh(const core::resources::GeometryData& data);

/// The one reading of an uncompressed mesh data body that every viewer and
/// checker uses, so all give the same verdict: the first kMostGroupsRead
/// groups read and made drawable. Throws core::resources::GeometryDataError.
DrawMesh readDrawableMesh(const std::string& body);

} // namespace core::render
