// Reading the mesh data resource. Layout (little-endian, after the container
// header of links and block types):
//   string7 "cGeometryDataContainer", u32 block id AC4F8687, u32 version 1..4
//   string7 "cSGResource", u32 0, u32 2, string7 resource name
//   u32 element count, each:
//     u32 reference count, u32 identity, u32 repetition, u32 value format,
//     u32 set format, u32 byte size, that many bytes of values, item list
//   u32 linkage count, each:
//     element list, u32 referenced size, u32 active elements, 3 alias lists
//   u32 group count, each:
//     u32 primitive type, i32 linkage, string7 name, face list,
//     u32 opacity (not in version 3), joint list (not in version 1)
// A list is a u32 count and that many values: 16-bit in version 4, 32-bit before.
#include "core/resources/geometry_data.hpp"

#include <algorithm>
#include <bit>
#include <string_view>

namespace core::resources {
namespace {

constexpr std::uint32_t kGeometryBlockId = 0xAC4F8687;
constexpr std::uint32_t kLinksWithResourceIds = 0xFFFF0001;  // the bytes 01 00 FF FF

class Reader {
public:
    explicit Reader(std::string_view data) : m_data(data) {}

    std::uint64_t position() const noexcept { return m_pos; }
    std::uint64_t remaining() const noexcept { return m_data.size() - m_pos; }

    std::uint32_t u32()
    {
        const std::string_view b = take(4);
        std::uint32_t value = 0;
        for (unsigned i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
        return value;
    }
    std::uint16_t u16()
    {
        const std::string_view b = take(2);
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8);
    }
    /// A name with a 7-bit encoded length: one byte below 128, further
    /// bytes for longer ones.
    std::string string7()
    {
        std::uint64_t length = 0;
        for (unsigned shift = 0;; shift += 7) {
            if (shift > 28)
                fail("a name's length takes more than five bytes");
            const auto b = static_cast<unsigned char>(take(1)[0]);
            length |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        return std::string(take(length));
    }
    /// A stored count of records of at least minimumBytes each, refused when
    /// the rest of the body cannot hold them, before anything is sized by it.
    std::uint32_t count(std::uint64_t minimumBytes, const char* what)
    {
        const std::uint32_t n = u32();
        if (n > remaining() / minimumBytes)
            fail(std::string(what) + " count " + std::to_string(n) + " is more than the body holds");
        return n;
    }
    void skip(std::uint64_t n) { take(n); }
    std::string_view take(std::uint64_t n)
    {
        if (n > remaining())
            fail("needs " + std::to_string(n) + " bytes, " + std::to_string(remaining()) + " left");
        const std::string_view out = m_data.substr(static_cast<std::size_t>(m_pos), static_cast<std::size_t>(n));
        m_pos += n;
        return out;
    }
    [[noreturn]] void fail(const std::string& what) const
    {
        throw GeometryDataError("Damaged mesh data: " + what + " (at byte " + std::to_string(m_pos) + ")");
    }

private:
    std::string_view m_data;
    std::uint64_t m_pos = 0;
};

class GeometryReader {
public:
    GeometryReader(std::string_view body, std::uint32_t mostGroups) : m_in(body), m_mostGroups(mostGroups) {}

    GeometryData read()
    {
        skipContainerHeader();
        readBlockOpening();
        const std::uint32_t elementCount = m_in.count(kMinElementBytes, "element");
        refuseAboveLimit(elementCount, "elements");
        m_data.elements.reserve(elementCount);
        for (std::uint32_t i = 0; i < elementCount; ++i)
            m_data.elements.push_back(readElement());
        const std::uint32_t linkageCount = m_in.count(kMinLinkageBytes, "linkage");
        refuseAboveLimit(linkageCount, "linkages");
        m_data.linkages.reserve(linkageCount);
        for (std::uint32_t i = 0; i < linkageCount; ++i)
            m_data.linkages.push_back(readLinkage());
        const std::uint32_t groupCount = m_in.count(kMinGroupBytes, "group");
        const std::uint32_t groupsRead = std::min(groupCount, m_mostGroups);
        m_data.groups.reserve(groupsRead);
        for (std::uint32_t i = 0; i < groupsRead; ++i)
            m_data.groups.push_back(readGroup());
        m_data.groupsNotRead = groupCount - groupsRead;
        return std::move(m_data);
    }

private:
    // The smallest record of each kind: its fixed fields and empty lists.
    static constexpr std::uint64_t kMinElementBytes = 7 * 4;
    static constexpr std::uint64_t kMinLinkageBytes = 6 * 4;
    static constexpr std::uint64_t kMinGroupBytes = 3 * 4 + 1;

    void refuseAboveLimit(std::uint32_t count, const char* what) const
    {
        if (count > kMostElementsOrLinkages)
            m_in.fail(std::to_string(count) + " " + what + " are more than mesh data can use");
    }

    void skipContainerHeader()
    {
        std::uint32_t linkCount = m_in.u32();
        std::uint64_t linkBytes = 12;
        if (linkCount == kLinksWithResourceIds) {
            linkCount = m_in.u32();
            linkBytes = 16;
        }
        if (linkCount > m_in.remaining() / linkBytes)
            m_in.fail("link count " + std::to_string(linkCount) + " is more than the body holds");
        m_in.skip(linkCount * linkBytes);
        const std::uint32_t blockCount = m_in.count(4, "block");
        if (blockCount == 0)
            m_in.fail("the container holds no block");
        // The first block is read; it must be the geometry container, since
        // a block of another kind cannot be stepped over without reading it.
        if (m_in.u32() != kGeometryBlockId)
            m_in.fail("the first block is not a geometry data container");
        m_in.skip(4 * std::uint64_t{blockCount - 1});
    }

    void readBlockOpening()
    {
        m_in.string7();  // "cGeometryDataContainer"
        if (m_in.u32() != kGeometryBlockId)
            m_in.fail("the block's identifier is not that of a geometry data container");
        m_data.version = m_in.u32();
        if (m_data.version < kOldestGeometryVersion || m_data.version > kNewestGeometryVersion)
            throw GeometryDataError("Mesh data of version " + std::to_string(m_data.version) +
                                        " cannot be shown: this program reads versions 1 to 4.",
                                    true);
        m_in.string7();  // "cSGResource"
        m_in.u32();      // its identifier
        m_in.u32();      // its version
        m_data.resourceName = m_in.string7();
    }

    unsigned indexBytes() const { return m_data.version == 4 ? 2 : 4; }

    std::vector<std::uint32_t> readList(const char* what)
    {
        const std::uint32_t n = m_in.count(indexBytes(), what);
        std::vector<std::uint32_t> values;
        values.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            values.push_back(indexBytes() == 2 ? m_in.u16() : m_in.u32());
        return values;
    }

    GeometryElement readElement()
    {
        GeometryElement element;
        element.referenceCount = m_in.u32();
        element.identity = m_in.u32();
        element.repetition = m_in.u32();
        element.format = m_in.u32();
        switch (static_cast<ValueFormat>(element.format)) {
        case ValueFormat::OneFloat:
        case ValueFormat::TwoFloats:
        case ValueFormat::ThreeFloats:
        case ValueFormat::OneWord: break;
        default: m_in.fail("element value format " + std::to_string(element.format) + " is not known");
        }
        element.setFormat = m_in.u32();
        const std::uint32_t byteSize = m_in.u32();
        const std::uint64_t valueBytes = 4ull * element.wordsPerValue();
        if (byteSize % valueBytes != 0)
            m_in.fail("element data of " + std::to_string(byteSize) + " bytes is not whole values");
        const std::string_view values = m_in.take(byteSize);
        element.words.resize(byteSize / 4);
        for (std::size_t i = 0; i < element.words.size(); ++i) {
            std::uint32_t word = 0;
            for (unsigned b = 0; b < 4; ++b)
                word |= static_cast<std::uint32_t>(static_cast<unsigned char>(values[i * 4 + b])) << (8 * b);
            element.words[i] = word;
        }
        element.items = readList("element item");
        return element;
    }

    GeometryLinkage readLinkage()
    {
        GeometryLinkage linkage;
        linkage.elements = readList("linkage element");
        for (const std::uint32_t element : linkage.elements)
            if (element >= m_data.elements.size())
                m_in.fail("a linkage names element " + std::to_string(element) + " of " +
                          std::to_string(m_data.elements.size()));
        linkage.referencedSize = m_in.u32();
        linkage.activeElements = m_in.u32();
        for (auto& alias : linkage.aliases)
            alias = readList("alias");
        return linkage;
    }

    GeometryGroup readGroup()
    {
        GeometryGroup group;
        group.primitiveType = m_in.u32();
        group.linkage = static_cast<std::int32_t>(m_in.u32());
        group.name = m_in.string7();
        group.faces = readList("face index");
        if (m_data.version != 3)
            group.opacity = m_in.u32();
        if (m_data.version != 1)
            group.joints = readList("joint");
        return group;
    }

    Reader m_in;
    std::uint32_t m_mostGroups;
    GeometryData m_data;
};

} // namespace

GeometryDataError::GeometryDataError(const std::string& description, bool unsupportedVersion)
    : platform::RunError(platform::kInvalidCall, description), m_unsupportedVersion(unsupportedVersion)
{
}

unsigned GeometryElement::wordsPerValue() const
{
    switch (static_cast<ValueFormat>(format)) {
    case ValueFormat::TwoFloats: return 2;
    case ValueFormat::ThreeFloats: return 3;
    default: return 1;
    }
}

float GeometryElement::component(std::size_t value, unsigned index) const
{
    return std::bit_cast<float>(words[value * wordsPerValue() + index]);
}

GeometryData readGeometryData(const std::string& body, std::uint32_t mostGroups)
{
    return GeometryReader(body, mostGroups).read();
}

} // namespace core::resources
