#pragma once
// The mesh data resource (GMDC, a scenegraph container whose block is a
// cGeometryDataContainer): vertex elements, the linkages that tie a group's
// face indices to elements, and the groups. The reader is strict: a body that
// is cut short, claims more than it holds or names what is not there throws
// GeometryDataError; nothing is allocated beyond what the body's bytes hold.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/error_trap.hpp"

namespace core::resources {

/// A damaged body, or one of a version this program does not read.
class GeometryDataError : public platform::RunError {
public:
    explicit GeometryDataError(const std::string& description, bool unsupportedVersion = false);
    bool unsupportedVersion() const noexcept { return m_unsupportedVersion; }

private:
    bool m_unsupportedVersion;
};

/// What an element's values mean (its identity).
enum class ElementKind : std::uint32_t {
    Position = 0x5B830781,
    Normal = 0x3B83078B,
    TextureCoordinate = 0xBB8307AB,
};

/// How each value of an element is stored: the number of 32-bit words.
enum class ValueFormat : std::uint32_t { OneFloat = 0, TwoFloats = 1, ThreeFloats = 2, OneWord = 4 };

struct GeometryElement {
    std::uint32_t referenceCount = 0;  // values a linkage may reference
    std::uint32_t identity = 0;        // ElementKind, or another kind we skip
    std::uint32_t repetition = 0;      // tells apart elements of one identity
    std::uint32_t format = 0;          // ValueFormat
    std::uint32_t setFormat = 0;
    std::vector<std::uint32_t> words;  // the values' 32-bit words, as stored
    std::vector<std::uint32_t> items;

    /// Words per value (1, 2 or 3).
    unsigned wordsPerValue() const;
    std::size_t valueCount() const { return words.size() / wordsPerValue(); }
    float component(std::size_t value, unsigned index) const;
};

struct GeometryLinkage {
    std::vector<std::uint32_t> elements;  // indices into GeometryData::elements
    std::uint32_t referencedSize = 0;     // vertices a group's face indices may name
    std::uint32_t activeElements = 0;
    /// For the first three listed elements: when not empty, face index i uses
    /// value aliases[k][i] of element k instead of value i.
    std::array<std::vector<std::uint32_t>, 3> aliases;
};

struct GeometryGroup {
    std::uint32_t primitiveType = 0;  // 2: triangle list
    std::int32_t linkage = 0;         // index into GeometryData::linkages
    std::string name;
    std::vector<std::uint32_t> faces;  // vertex numbers, three per triangle
    std::uint32_t opacity = 0;         // absent before version 4 reads as 0 (version 3) or stored
    std::vector<std::uint32_t> joints;
};

inline constexpr std::uint32_t kPrimitiveTriangles = 2;
/// The group flag the public format notes name for a shadow.
inline constexpr std::uint32_t kOpacityShadow = 3;

struct GeometryData {
    std::uint32_t version = 4;  // 1 to 4
    std::string resourceName;   // the cSGResource file name
    std::vector<GeometryElement> elements;
    std::vector<GeometryLinkage> linkages;
    std::vector<GeometryGroup> groups;
    /// Groups the body holds after the last one read (see readGeometryData).
    std::uint32_t groupsNotRead = 0;
};

/// The oldest and newest versions the public format notes describe.
inline constexpr std::uint32_t kOldestGeometryVersion = 1;
inline constexpr std::uint32_t kNewestGeometryVersion = 4;

/// More elements or linkages than a version 4 face index can reach: no real
/// mesh comes near, and a body claiming them is refused before they are kept.
inline constexpr std::uint32_t kMostElementsOrLinkages = 65536;

/// Reads a whole, uncompressed GMDC resource body (container header first).
/// Stops after the groups: the model and subset sections are not needed.
/// At most mostGroups groups are read; the rest are counted in groupsNotRead
/// and not looked at. Throws GeometryDataError.
GeometryData readGeometryData(const std::string& body, std::uint32_t mostGroups = UINT32_MAX);

/// The whole resource body of data (header, block, an empty model and no
/// subsets), as readGeometryData reads it back. For tests and the demo game.
std::string writeGeometryDataResource(const GeometryData& data);

} // namespace core::resources
