/*
 * Builds small mesh data that is costly to draw or read, for tests that bound drawing cost. Every
 * builder starts from threeVertices, which makes one position element of three vertices and one
 * linkage, and then fills the group list with repeated covering triangles, degenerate groups or
 * equal coordinates. flatFaceBomb and compressedSixteenMegabytes turn such data into stored bodies
 * near the size limit. damagedMeshes serializes data and then spoils it, and writeMeshPackage
 * wraps any stored body in a one-resource package.
 */
#include "demo/hostile_meshes.hpp"

#include <bit>
#include <limits>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/package/refpack_compressor.hpp"
#include "demo/expansion_bombs.hpp"

namespace demo {
namespace {
using namespace core::resources;

// Every stored body built here keeps its expanded size at or below this, 16,777,215 bytes.
constexpr std::size_t kLargestExpansion = 0xFFFFFF;  // the 3-byte size of a compressed resource

/// Mesh data of three vertices (positions only) with the coordinates given
/// and no groups yet.
GeometryData threeVertices(const float (&coordinates)[9])
{
    GeometryData data;
    data.resourceName = "hostile_tslocator_gmdc";
    GeometryElement positions;
    positions.identity = static_cast<std::uint32_t>(ElementKind::Position);
    positions.format = static_cast<std::uint32_t>(ValueFormat::ThreeFloats);
    // Each coordinate is kept as its float's bit pattern in one 32-bit word, so the nine words
    // make three positions.
    for (const float c : coordinates)
        positions.words.push_back(std::bit_cast<std::uint32_t>(c));
    positions.referenceCount = 3;
    data.elements = {positions};
    GeometryLinkage linkage;
    linkage.elements = {0};
    linkage.referencedSize = 3;
    linkage.activeElements = 1;
    data.linkages = {linkage};
    return data;
}

GeometryGroup group(std::vector<std::uint32_t> faces)
{
    return {kPrimitiveTriangles, 0, "g", std::move(faces), 0xFFFFFFFF, {}};
}

// Puts count copies of triangle back to back, so ({0, 1, 2}, 2) gives {0, 1, 2, 0, 1, 2}; a count
// of 0 gives an empty face list.
std::vector<std::uint32_t> repeated(std::initializer_list<std::uint32_t> triangle, std::size_t count)
{
    std::vector<std::uint32_t> faces;
    faces.reserve(count * triangle.size());
    for (std::size_t i = 0; i < count; ++i)
        faces.insert(faces.end(), triangle);
    return faces;
}

GeometryData upright() { return threeVertices({0, 0, 0, 1, 0, 0, 0, 0, 1}); }
} // namespace

GeometryData coveringTriangles(std::size_t count)
{
    GeometryData data = upright();
    data.groups = {group(repeated({0, 1, 2}, count))};
    return data;
}

GeometryData flatGroups(std::size_t groups)
{
    GeometryData data = upright();
    // Every group's face is {0, 0, 0}, a triangle of zero area, so the cost comes from the number
    // of groups and not from pixels.
    data.groups.assign(groups, group({0, 0, 0}));
    return data;
}

GeometryData sameCoordinates(float value)
{
    const float v = value;
    GeometryData data = threeVertices({v, v, v, v, v, v, v, v, v});
    data.groups = {group(repeated({0, 1, 2}, 4))};
    return data;
}

std::string flatFaceBomb()
{
    // Written with one marked face, then cut there: the bomb repeats the
    // zero byte after the face count where the face list was.
    constexpr std::uint32_t kMarker = 0x5A5A;
    GeometryData data = upright();
    data.groups = {group({kMarker})};
    const std::string whole = writeGeometryDataResource(data);
    const std::string marked = gfstrLongToBytes(1) + "\x5A\x5A";
    // The marker is the face count 1 followed by that one face's two bytes; what comes before it
    // becomes prefix and what follows becomes tail.
    const std::size_t at = whole.rfind(marked);
    const std::string prefix = whole.substr(0, at);
    const std::string tail = whole.substr(at + marked.size());
    // Fills the rest of the room with 2-byte indices, rounded down to whole triangles: if prefix
    // and tail take 100 bytes together, (16777215 - 104) / 2 = 8388555, which is already a
    // multiple of 3.
    std::size_t faces = (kLargestExpansion - prefix.size() - 4 - tail.size()) / 2;
    faces -= faces % 3;
    const std::string head = prefix + gfstrLongToBytes(static_cast<std::int32_t>(faces)) + '\0';
    // The expanded size given is the size of the whole body: prefix, the 4-byte count, 2 * faces
    // index bytes and the tail.
    return expansionBomb(head, prefix.size() + 4 + 2 * faces + tail.size(), tail);
}

std::string compressedSixteenMegabytes(bool manyGroups)
{
    // A covering triangle's faces take 6 bytes, a one-triangle group 28.
    const std::size_t room = kLargestExpansion - 4096;  // leaves room for the header
    // With room = 16773119, this makes 599039 one-triangle groups or 2795519 covering triangles.
    const GeometryData data = manyGroups ? flatGroups(room / 28) : coveringTriangles(room / 6);
    return core::package::compressResource(writeGeometryDataResource(data));
}

std::vector<DamagedMesh> damagedMeshes()
{
    GeometryData pastEnd = coveringTriangles(2);
    // Index 4 is the second triangle's middle corner; 65535 lies far past the three vertices that
    // exist.
    pastEnd.groups[0].faces[4] = 65535;
    // Three flat groups are written whole, and then the last 30 bytes are dropped, so the last
    // group is cut short.
    const std::string cut = writeGeometryDataResource(flatGroups(3));
    GeometryData partValue = coveringTriangles(2);
    partValue.elements[0].words.push_back(0);  // 10 words: three values and a third of one
    return {
        {"a face index of 65535", writeGeometryDataResource(pastEnd)},
        {"a group cut short", cut.substr(0, cut.size() - 30)},
        {"element bytes that are not whole values", writeGeometryDataResource(partValue)},
    };
}

void writeMeshPackage(const std::string& path, const std::string& storedBody)
{
    PackageFile package;
    gsCreateDefaultPackageHeader(package.Header);
    PackageResource mesh;
    // The four ids are fixed, so every package written here holds its mesh under the same key.
    mesh.TypeID = gfstr4HexToSimsID("AC4F8687");
    mesh.GroupID = gfstr4HexToSimsID("1C0532FA");
    mesh.InstanceID = gfstr4HexToSimsID("FF162BF9");
    mesh.ResourceID = gfstr4HexToSimsID("3EA92511");
    mesh.Data = storedBody;
    mesh.Size = static_cast<std::int32_t>(storedBody.size());
    package.Resources.push_back(std::move(mesh));
    gsSavePackageFileNoCompB(path, package);
}

} // namespace demo
