#pragma once
// Mesh data that is small on disk but costly to draw naively: triangles that
// each cover the whole picture, tens of thousands of groups, megabytes of
// flat faces, coordinates that are all NaN or all equal, and the damaged
// bodies every reader must refuse alike. For the tests and benchmarks that
// bound what drawing any mesh may cost.
#include <cstddef>
#include <string>
#include <vector>

#include "core/resources/geometry_data.hpp"

namespace demo {

/// One group of count copies of a triangle that, fitted, covers half the picture.
core::resources::GeometryData coveringTriangles(std::size_t count);

/// groups groups, each of one triangle whose three corners are one vertex.
core::resources::GeometryData flatGroups(std::size_t groups);

/// A triangle list whose every coordinate is value (NaN, or one number).
core::resources::GeometryData sameCoordinates(float value);

/// The stored form of mesh data whose one group holds nearly 16 MB of face
/// indices that are all 0 (flat triangles), in about 65 KB.
std::string flatFaceBomb();

/// The stored form (RefPack) of about 16 MB of mesh data: covering
/// triangles, or one-triangle groups when manyGroups.
std::string compressedSixteenMegabytes(bool manyGroups);

/// Whole, uncompressed bodies that are damaged the ways a reader can miss:
/// a face index of 65535, a group cut short, an element whose byte size is
/// not a whole number of values.
struct DamagedMesh {
    const char* what;
    std::string body;
};
std::vector<DamagedMesh> damagedMeshes();

/// Writes a package holding one mesh data resource, stored as given.
void writeMeshPackage(const std::string& path, const std::string& storedBody);

} // namespace demo
