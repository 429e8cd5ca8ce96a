/*
 * Builds uncompressed resource bodies by concatenation. shortString, blockOpening and sgResource
 * compose the fixed openings of scenegraph blocks, sized so the readers' fixed seeks land on the
 * resource name. The block writers return block bytes, which writeRcol wraps in a container header
 * of links and block types. Name maps, property sets and reference lists are built directly, each
 * with its count first.
 */
#include "core/resources/resource_writers.hpp"

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/property_values.hpp"

namespace core::resources {
namespace {
std::string longBytes(std::int32_t value) { return gfstrLongToBytes(value); }
std::string countBytes(std::size_t count) { return gfstrLongToBytes(static_cast<std::int32_t>(count)); }

/// A short string: one length byte, then at most 255 bytes.
std::string shortString(const std::string& text)
{
    // Longer text is cut to 255 bytes, so the length fits one byte: a 300-byte name is stored as
    // length 255 and its first 255 bytes.
    const std::string cut = text.substr(0, 255);
    return static_cast<char>(cut.size()) + cut;
}

/// A block's opening: its class name, block identifier and version.
std::string blockOpening(const std::string& className, const std::string& typeText, std::int32_t version)
{
    // Example: "cSGResource" gives 1 + 11 name bytes + 4 identifier + 4 version = 20 bytes, the
    // size the block offsets below rely on.
    return shortString(className) + gfstr4HexToSimsID(typeText) + longBytes(version);
}

/// The cSGResource part every scenegraph block carries: the resource name
/// right after it (name byte 19 positions after "SGResource").
std::string sgResource(const std::string& name) { return blockOpening("cSGResource", "00000000", 2) + shortString(name); }

constexpr const char* kTypeShape = "FC6EB1F7";
constexpr const char* kTypeGeometricNode = "7BA3838C";
constexpr const char* kTypeGeometryData = "AC4F8687";
constexpr const char* kTypeTexture = "1C4A276C";
} // namespace

std::string writeRcol(const std::vector<ResourceKey>& links, const std::vector<std::string>& blockTypes,
                      const std::string& blocks, bool withResourceIds)
{
    std::string out;
    // Without the mark the first value is the link count, which is how readRcolHeaderFields reads
    // a header whose first value is not the mark.
    if (withResourceIds)
        out += longBytes(-65535);
    out += countBytes(links.size());
    for (const ResourceKey& link : links) {
        // Group, instance, optional resource, then type: the order readRcolHeaderFields reads them
        // in.
        out += link.GroupID + link.InstanceID;
        if (withResourceIds)
            out += link.ResourceID;
        out += link.TypeID;
    }
    out += countBytes(blockTypes.size());
    for (const std::string& type : blockTypes)
        out += type;
    // The blocks go after the header unchanged; gsReadRCOLHeader keeps this tail as Blocks.
    return out + blocks;
}

std::string writeShapeBlock(const std::string& resourceName, const std::vector<std::string>& itemNames)
{
    // cShape (11 bytes before its version) + cSGResource (20) puts the name at 35;
    // cReferentNode (22) and the cObjectGraphNode opening (21) are the 43 bytes
    // after it, and the graph node's version follows.
    std::string out = shortString("cShape") + gfstr4HexToSimsID(kTypeShape) + longBytes(8);
    out += blockOpening("cSGResource", "00000000", 2) + shortString(resourceName);
    out += blockOpening("cReferentNode", "00000000", 1);
    out += shortString("cObjectGraphNode") + gfstr4HexToSimsID("00000000");
    out += longBytes(4);  // graph version: a graph name follows the extensions
    out += longBytes(0);  // no extensions
    out += shortString(resourceName);
    out += longBytes(1) + longBytes(0);  // one level of detail
    out += countBytes(itemNames.size());
    for (const std::string& name : itemNames)
        out += longBytes(0) + std::string(1, '\1') + shortString(name);
    return out;
}

std::string writeShapeResource(const std::string& resourceName, const std::vector<std::string>& itemNames)
{
    return writeRcol({}, {gfstr4HexToSimsID(kTypeShape)}, writeShapeBlock(resourceName, itemNames));
}

std::string writeNameMap(const std::vector<NameMapEntry>& entries)
{
    std::string out = countBytes(entries.size());
    for (const NameMapEntry& entry : entries)
        out += entry.GroupID + entry.InstanceID + countBytes(entry.Name.size()) + entry.Name;
    return out;
}

std::string writeGeometricNode(const std::string& nodeName, const ResourceKey& gmdcKey)
{
    const std::string block = blockOpening("cGeometryNode", kTypeGeometricNode, 11) + sgResource(nodeName);
    return writeRcol({gmdcKey}, {gfstr4HexToSimsID(kTypeGeometricNode)}, block);
}

std::string writeGeometryData(const std::string& meshName, const std::string& payload)
{
    const std::string block = blockOpening("cGeometryDataContainer", kTypeGeometryData, 4) + sgResource(meshName);
    return writeRcol({}, {gfstr4HexToSimsID(kTypeGeometryData)}, block + payload);
}

std::string writeTextureBlock(const std::string& name, std::int32_t width, std::int32_t height, std::int32_t format,
                              std::int32_t mipmapCount, const std::vector<std::vector<TextureImageSpec>>& groups,
                              std::int32_t version, const std::string& fileName)
{
    // cImageData (15 bytes before its version) + cSGResource (20) puts the name at 39.
    std::string out = shortString("cImageData") + gfstr4HexToSimsID(kTypeTexture) + longBytes(version);
    out += blockOpening("cSGResource", "00000000", 2);
    const std::string cut = name.substr(0, 255);
    // Example: a 200-byte name is written as its length byte, then 01, then the 200 bytes;
    // readTextureName sees the 01 after the length byte and skips it.
    if (cut.size() >= 128)  // two-byte length: the length, then 01
        out += static_cast<char>(cut.size()) + std::string(1, '\1') + cut;
    else
        out += shortString(cut);
    // readTextureFields reads these four values, skips the purpose, takes the group count as
    // TextureCount and skips the zero that follows it.
    out += longBytes(width) + longBytes(height) + longBytes(format) + longBytes(mipmapCount);
    out += gfstr4HexToSimsID("3F800000");  // purpose 1.0
    out += countBytes(groups.size());
    out += longBytes(0);
    out += shortString(fileName);
    for (const auto& group : groups) {
        out += countBytes(group.size());
        for (const TextureImageSpec& image : group) {
            out += static_cast<char>(image.kind);
            // Kind 0 carries a four-byte length and the data; any other kind carries a
            // short-string name.
            if (image.kind == 0)
                out += countBytes(image.data.size()) + image.data;
            else
                out += shortString(image.name);
        }
        out += longBytes(0) + longBytes(0);  // creator, format flag
    }
    return out;
}

std::string writeTextureResource(const std::string& name, std::int32_t width, std::int32_t height,
                                 std::int32_t format, std::int32_t mipmapCount,
                                 const std::vector<std::vector<TextureImageSpec>>& groups, std::int32_t version)
{
    return writeRcol({}, {gfstr4HexToSimsID(kTypeTexture)},
                     writeTextureBlock(name, width, height, format, mipmapCount, groups, version));
}

std::string writeBinaryPropertySet(const std::vector<PropertySpec>& properties)
{
    // Identifier, a two-byte version 2 and the count: the same head gsReadVERS reads.
    std::string out = gfstr4HexToSimsID("CBE750E0") + gfstrIntegerToBytes(2) + countBytes(properties.size());
    for (const PropertySpec& property : properties) {
        switch (property.kind) {
        case PropertySpec::Kind::String:
            out += gfstr4HexToSimsID(kTypeString) + countBytes(property.name.size()) + property.name;
            out += countBytes(property.text.size()) + property.text;
            break;
        case PropertySpec::Kind::Boolean:
            out += gfstr4HexToSimsID(kTypeBoolean) + countBytes(property.name.size()) + property.name;
            // Any non-zero value becomes the single byte 1.
            out += static_cast<char>(property.value != 0);
            break;
        case PropertySpec::Kind::Uint32:
            out += gfstr4HexToSimsID(kTypeUint32) + countBytes(property.name.size()) + property.name;
            out += longBytes(static_cast<std::int32_t>(property.value));
            break;
        }
    }
    return out;
}

std::string writeXmlPropertySet(const std::vector<PropertySpec>& properties, XmlLayout layout, bool crlf)
{
    const std::string lineEnd = crlf ? "\r\n" : "\n";
    // Only LinePerProperty puts line ends between elements; OneLine and TwoLines write the
    // elements back to back.
    const std::string between = layout == XmlLayout::LinePerProperty ? lineEnd : std::string();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // Only OneLine keeps the declaration on the same line; with TwoLines the whole element follows
    // on one second line.
    out += layout == XmlLayout::OneLine ? std::string() : lineEnd;
    out += "<cGZPropertySetString>" + between;
    for (const PropertySpec& property : properties) {
        std::string tag, type, value;
        switch (property.kind) {
        case PropertySpec::Kind::String: tag = "AnyString", type = kTypeString, value = property.text; break;
        case PropertySpec::Kind::Boolean:
            tag = "AnyBoolean", type = kTypeBoolean, value = property.value ? "True" : "False";
            break;
        case PropertySpec::Kind::Uint32:
            tag = "AnyUint32", type = kTypeUint32, value = std::to_string(property.value);
            break;
        }
        // The type's hex letters are lowered before the 0x prefix is added.
        for (char& c : type)
            c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
        out += "<" + tag + " key=\"" + property.name + "\" type=\"0x" + type + "\">" + value + "</" + tag + ">" +
               between;
    }
    // The closing tag is followed by a line end in every layout.
    return out + "</cGZPropertySetString>" + lineEnd;
}

std::string writeReferenceList(const std::vector<ResourceKey>& references, std::int32_t indexType)
{
    // Each reference is type, group and instance, plus the resource only when indexType is 2; any
    // other index type writes three identifiers.
    std::string out = gfstr4HexToSimsID("DEADBEEF") + longBytes(indexType) + countBytes(references.size());
    for (const ResourceKey& reference : references) {
        out += reference.TypeID + reference.GroupID + reference.InstanceID;
        if (indexType == 2)
            out += reference.ResourceID;
    }
    return out;
}

} // namespace core::resources
