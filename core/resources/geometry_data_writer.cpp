// Writing mesh data bodies in the layout geometry_data.cpp reads, for tests
// and the demo game's meshes.
#include "core/package/identifiers.hpp"
#include "core/resources/geometry_data.hpp"
#include "core/resources/resource_writers.hpp"

namespace core::resources {
namespace {
// Appends value as four bytes, least significant first, so 2 becomes 02 00 00 00.
void putU32(std::string& out, std::uint32_t value)
{
    for (unsigned i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Writes the length in 7-bit groups, lowest group first, with the top bit set on every byte but
// the last, and then the text. For example, length 300 gives 300 & 0x7F = 44, which is stored as
// 0xAC; the remaining length is 2, stored as 0x02.
void putString7(std::string& out, const std::string& text)
{
    std::size_t length = text.size();
    do {
        const auto low = static_cast<unsigned char>(length & 0x7F);
        length >>= 7;
        out += static_cast<char>(length ? low | 0x80 : low);
    } while (length);
    out += text;
}

// Writes a 32-bit count, then each value in two bytes for version 4 and four bytes for every other
// version, matching the reader's list layout per version.
void putList(std::string& out, const std::vector<std::uint32_t>& values, std::uint32_t version)
{
    putU32(out, static_cast<std::uint32_t>(values.size()));
    for (const std::uint32_t value : values) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
        if (version != 4) {
            out += static_cast<char>((value >> 16) & 0xFF);
            out += static_cast<char>((value >> 24) & 0xFF);
        }
    }
}
} // namespace

std::string writeGeometryDataResource(const GeometryData& data)
{
    // The block's identity is written right after its name and is also the single block id handed
    // to writeRcol.
    const std::string blockId = gfstr4HexToSimsID("AC4F8687");
    std::string block;
    putString7(block, "cGeometryDataContainer");
    block += blockId;
    putU32(block, data.version);
    putString7(block, "cSGResource");
    putU32(block, 0);
    putU32(block, 2);
    putString7(block, data.resourceName);

    putU32(block, static_cast<std::uint32_t>(data.elements.size()));
    for (const GeometryElement& element : data.elements) {
        putU32(block, element.referenceCount);
        putU32(block, element.identity);
        putU32(block, element.repetition);
        putU32(block, element.format);
        putU32(block, element.setFormat);
        // The stored size is in bytes, not words: 6 words are written as 24.
        putU32(block, static_cast<std::uint32_t>(element.words.size() * 4));
        for (const std::uint32_t word : element.words)
            putU32(block, word);
        putList(block, element.items, data.version);
    }
    putU32(block, static_cast<std::uint32_t>(data.linkages.size()));
    for (const GeometryLinkage& linkage : data.linkages) {
        putList(block, linkage.elements, data.version);
        putU32(block, linkage.referencedSize);
        putU32(block, linkage.activeElements);
        for (const auto& alias : linkage.aliases)
            putList(block, alias, data.version);
    }
    putU32(block, static_cast<std::uint32_t>(data.groups.size()));
    for (const GeometryGroup& group : data.groups) {
        putU32(block, group.primitiveType);
        // The signed linkage index goes out as its 32-bit pattern, so -1 becomes 0xFFFFFFFF.
        putU32(block, static_cast<std::uint32_t>(group.linkage));
        putString7(block, group.name);
        putList(block, group.faces, data.version);
        // Opacity is written for every version except 3, and joints for every version except 1, so
        // the reader's per-version layout comes back.
        if (data.version != 3)
            putU32(block, group.opacity);
        if (data.version != 1)
            putList(block, group.joints, data.version);
    }
    // The model: no transforms, no blend names, an empty bounding mesh
    // (no vertices, no faces); then no subsets.
    for (int i = 0; i < 5; ++i)
        putU32(block, 0);
    return writeRcol({}, {blockId}, block);
}

} // namespace core::resources
