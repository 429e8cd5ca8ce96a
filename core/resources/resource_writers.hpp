#pragma once
// Writers for the resource kinds the readers understand, used to make test
// fixtures and the demo game. Every writer produces an uncompressed body that
// the matching reader (scenegraph.hpp, texture.hpp, property_set.hpp) reads
// back with the same values. Identifiers are in stored form (4 bytes).
#include <cstdint>
#include <string>
#include <vector>

#include "core/resources/scenegraph.hpp"
#include "core/resources/texture.hpp"

namespace core::resources {

/// A scenegraph container: header (links, block types) followed by blocks.
/// With withResourceIds the header carries the 01 00 FF FF mark and 16-byte
/// links (group, instance, resource, type); otherwise 12-byte links.
std::string writeRcol(const std::vector<ResourceKey>& links, const std::vector<std::string>& blockTypes,
                      const std::string& blocks, bool withResourceIds = true);

/// A shape block of version 8 (the block bytes only, for writeRcol). The
/// first item name is the geometric node name that skin resolution looks up.
std::string writeShapeBlock(const std::string& resourceName, const std::vector<std::string>& itemNames);
/// A whole SHPE resource: container with one shape block.
std::string writeShapeResource(const std::string& resourceName, const std::vector<std::string>& itemNames);

/// A name map body (type 4E6D6150).
std::string writeNameMap(const std::vector<NameMapEntry>& entries);

/// A GMND-like resource: container whose only link points to the mesh data.
std::string writeGeometricNode(const std::string& nodeName, const ResourceKey& gmdcKey);

/// A GMDC body: container with a cGeometryDataContainer block whose
/// cSGResource carries meshName where the mesh-name rule finds it. payload
/// is appended after it to stand for the geometry.
std::string writeGeometryData(const std::string& meshName, const std::string& payload = {});

/// One image record of a texture: Kind 0 carries data, other kinds a name.
struct TextureImageSpec {
    unsigned char kind = 0;
    std::string data;  // Kind 0
    std::string name;  // other kinds
};

/// A TXTR block (the block bytes only) of the given version (the game's is
/// 9). Each inner vector is one image group, in stored order (the game's
/// own textures: smallest mipmap first).
std::string writeTextureBlock(const std::string& name, std::int32_t width, std::int32_t height,
                              std::int32_t format, std::int32_t mipmapCount,
                              const std::vector<std::vector<TextureImageSpec>>& groups,
                              std::int32_t version = 9, const std::string& fileName = {});
/// A whole TXTR resource: container with one texture block.
std::string writeTextureResource(const std::string& name, std::int32_t width, std::int32_t height,
                                 std::int32_t format, std::int32_t mipmapCount,
                                 const std::vector<std::vector<TextureImageSpec>>& groups,
                                 std::int32_t version = 9);

/// A property for the property-set writers.
struct PropertySpec {
    enum class Kind { String, Uint32, Boolean };
    Kind kind = Kind::Uint32;
    std::string name;
    std::string text;         // String
    std::uint32_t value = 0;  // Uint32, Boolean (0 or 1)
};

/// Binary property set (GZPS / MMAT layout).
std::string writeBinaryPropertySet(const std::vector<PropertySpec>& properties);

/// XML property set. Layout chooses the line breaks: one property per line
/// (the game's own files), all on one line, or declaration on the first
/// line and everything else on the second.
enum class XmlLayout { LinePerProperty, OneLine, TwoLines };
std::string writeXmlPropertySet(const std::vector<PropertySpec>& properties,
                                XmlLayout layout = XmlLayout::LinePerProperty, bool crlf = false);

/// A skin's reference list (3IDR): index type 1 writes type, group and
/// instance of each reference; 2 also the resource.
std::string writeReferenceList(const std::vector<ResourceKey>& references, std::int32_t indexType = 2);

} // namespace core::resources
