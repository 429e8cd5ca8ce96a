/*
 * Turns read mesh data into the corner lists a body view draws. readDrawableMesh reads a body with
 * kMostGroupsRead as its group limit and hands the result to drawableMesh. drawableMesh skips
 * left-out groups, checks each remaining group's linkage and face count, and finds its position,
 * normal and texture-coordinate elements. Each face index is resolved through the element's alias
 * list to a value number and checked; flat triangles are counted and dropped, and kept ones are
 * appended three corners at a time until kMostTrianglesDrawn. limitNote turns the counts of what
 * the limits left out into text.
 */
#include "core/render/draw_mesh.hpp"

#include <cmath>

#include "platform/ascii_case.hpp"

namespace core::render {
namespace {
using core::resources::ElementKind;
using core::resources::GeometryData;
using core::resources::GeometryDataError;
using core::resources::GeometryElement;
using core::resources::GeometryGroup;
using core::resources::GeometryLinkage;
using core::resources::ValueFormat;

/// One of a linkage's elements: where its values are and how face indices reach them.
struct Source {
    const GeometryElement* element = nullptr;
    const std::vector<std::uint32_t>* alias = nullptr;  // empty or null: direct
};

// Returns the first of the linkage's elements with both this identity and this format. Aliases
// pair with elements by position, and a linkage with fewer aliases leaves the rest direct. An
// empty Source means none was found.
Source findSource(const GeometryData& data, const GeometryLinkage& linkage, ElementKind kind, ValueFormat format)
{
    for (std::size_t k = 0; k < linkage.elements.size(); ++k) {
        const GeometryElement& element = data.elements[linkage.elements[k]];
        if (element.identity == static_cast<std::uint32_t>(kind) &&
            element.format == static_cast<std::uint32_t>(format))
            return {&element, k < linkage.aliases.size() ? &linkage.aliases[k] : nullptr};
    }
    return {};
}

[[noreturn]] void fail(const GeometryGroup& group, const std::string& what)
{
    throw GeometryDataError("Damaged mesh data: group \"" + group.name + "\" " + what);
}

/// The value number of face index i in source, checked against its data.
std::size_t valueOf(const GeometryGroup& group, const Source& source, std::uint32_t i)
{
    // With an alias list {5, 2}, face index 1 means value 2 and index 2 fails; without one, the
    // face index is the value number itself.
    std::uint64_t value = i;
    if (source.alias && !source.alias->empty()) {
        if (i >= source.alias->size())
            fail(group, "names vertex " + std::to_string(i) + " past its alias list");
        value = (*source.alias)[i];
    }
    if (value >= source.element->valueCount())
        fail(group, "names value " + std::to_string(value) + " of " + std::to_string(source.element->valueCount()));
    return static_cast<std::size_t>(value);
}

Vec3 vec3(const Source& source, std::size_t value)
{
    return {source.element->component(value, 0), source.element->component(value, 1),
            source.element->component(value, 2)};
}

// Cross product of the edges from a. It is not normalised: its length is twice the triangle's
// area, and it is zero for corners on one line.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
    return {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
}
} // namespace

// The name test ignores ASCII case, so a group named "Body_Shadow" is left out too.
bool isLeftOut(const GeometryGroup& group)
{
    return group.primitiveType != core::resources::kPrimitiveTriangles ||
           group.opacity == core::resources::kOpacityShadow ||
           platform::asciiLower(group.name).find("shadow") != std::string::npos;
}

DrawMesh drawableMesh(const GeometryData& data)
{
    DrawMesh mesh;
    mesh.groupsPastLimit = data.groupsNotRead;
    for (const GeometryGroup& group : data.groups) {
        if (isLeftOut(group)) {
            mesh.leftOutGroups.push_back(group.name);
            continue;
        }
        if (group.linkage < 0 || static_cast<std::size_t>(group.linkage) >= data.linkages.size())
            fail(group, "names linkage " + std::to_string(group.linkage) + " of " +
                            std::to_string(data.linkages.size()));
        // A count not divisible by three fails the whole group rather than dropping the last
        // indices.
        if (group.faces.size() % 3 != 0)
            fail(group, "holds " + std::to_string(group.faces.size()) + " face indices, not whole triangles");
        const GeometryLinkage& linkage = data.linkages[static_cast<std::size_t>(group.linkage)];
        const Source positions = findSource(data, linkage, ElementKind::Position, ValueFormat::ThreeFloats);
        if (!positions.element)
            fail(group, "has no vertex positions");
        const Source normals = findSource(data, linkage, ElementKind::Normal, ValueFormat::ThreeFloats);
        const Source uvs = findSource(data, linkage, ElementKind::TextureCoordinate, ValueFormat::TwoFloats);

        // No reserve per group: growing by the group's size each time would
        // copy everything kept so far once per group.
        mesh.drawnGroups.push_back(group.name);
        for (std::size_t f = 0; f < group.faces.size(); f += 3) {
            Vec3 corner[3];
            std::size_t normal[3] = {}, uv[3] = {};
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t index = group.faces[f + static_cast<std::size_t>(c)];
                // All three sources are checked for every corner before the flat and limit tests,
                // so a bad index fails even in a triangle that is never kept.
                corner[c] = vec3(positions, valueOf(group, positions, index));
                if (normals.element)
                    normal[c] = valueOf(group, normals, index);
                if (uvs.element)
                    uv[c] = valueOf(group, uvs, index);
            }
            const Vec3 flat = faceNormal(corner[0], corner[1], corner[2]);
            // Squared length of the cross product. Corners (0,0,0), (1,0,0) and (2,0,0) give 0 and
            // are counted as flat.
            const float area = flat.x * flat.x + flat.y * flat.y + flat.z * flat.z;
            if (!(area > 0) || !std::isfinite(area)) {  // also NaN and infinite corners
                ++mesh.flatTriangles;
                continue;
            }
            // Tested after flatness, so flat triangles never use up the limit. Faces past it are
            // still read and checked, and only counted.
            if (mesh.triangleCount() >= kMostTrianglesDrawn) {
                ++mesh.trianglesPastLimit;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                mesh.positions.push_back(corner[c]);
                // Without mesh normals, every corner takes the unnormalised face normal.
                mesh.normals.push_back(normals.element ? vec3(normals, normal[c]) : flat);
                mesh.uvs.push_back(uvs.element ? Vec2{uvs.element->component(uv[c], 0), uvs.element->component(uv[c], 1)}
                                               : Vec2{});
            }
        }
    }
    return mesh;
}

DrawMesh readDrawableMesh(const std::string& body)
{
    return drawableMesh(core::resources::readGeometryData(body, kMostGroupsRead));
}

std::string DrawMesh::limitNote() const
{
    std::string note;
    if (groupsPastLimit > 0)
        note = "Only the first " + std::to_string(kMostGroupsRead) + " groups of the mesh are drawn; " +
               std::to_string(groupsPastLimit) + " more are left out.";
    // Each sentence stands alone; when both limits are hit, they are joined by one space.
    if (trianglesPastLimit > 0)
        note += (note.empty() ? "" : " ") + std::string("Only the first ") + std::to_string(kMostTrianglesDrawn) +
                " triangles are drawn; " + std::to_string(trianglesPastLimit) + " more are left out.";
    return note;
}

} // namespace core::render
