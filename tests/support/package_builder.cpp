/*
 * Builds package files in memory for tests. Entries are added by id with bodies that are
 * optionally compressed, and build then lays out the header, each stored body, the index and the
 * hole table. withDirectory appends one extra entry listing each compressed resource's
 * uncompressed size. The index minor chosen with indexMinor decides whether the resource id is
 * written in index and directory records. writeTo writes the built bytes to disk, and putLong
 * patches four bytes in place.
 */
#include "package_builder.hpp"

#include <fstream>
#include <stdexcept>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/refpack_compressor.hpp"

namespace test_support {

std::string storedId(const std::string& textOrStored)
{
    // A four-byte string is taken as an already stored id, and eight characters are converted from
    // hex. Every other length throws.
    if (textOrStored.size() == 4)
        return textOrStored;
    if (textOrStored.size() == 8)
        return gfstr4HexToSimsID(textOrStored);
    throw std::invalid_argument("identifier must be 8 hex digits or 4 bytes: " + textOrStored);
}

PackageBuilder& PackageBuilder::indexMinor(std::int32_t minor)
{
    m_indexMinor = minor;
    return *this;
}

PackageBuilder& PackageBuilder::version(std::int32_t major, std::int32_t minor)
{
    m_major = major;
    m_minor = minor;
    return *this;
}

PackageBuilder& PackageBuilder::add(const std::string& type, const std::string& group, const std::string& instance,
                                    const std::string& resource, const std::string& body, bool compress)
{
    // The original body size is kept as rawSize so that the directory can report it even when the
    // stored bytes are compressed.
    Entry entry{storedId(type), storedId(group), storedId(instance), storedId(resource),
                compress ? core::package::compressResource(body) : body,
                static_cast<std::uint32_t>(body.size()), compress};
    m_entries.push_back(std::move(entry));
    return *this;
}

PackageBuilder& PackageBuilder::add(const std::string& type, const std::string& group, const std::string& instance,
                                    const std::string& body, bool compress)
{
    // This overload uses the id 00000000 as the resource.
    return add(type, group, instance, "00000000", body, compress);
}

PackageBuilder& PackageBuilder::withDirectory()
{
    m_directory = true;
    return *this;
}

PackageBuilder& PackageBuilder::hole(std::int32_t offset, std::int32_t size)
{
    m_holes.emplace_back(offset, size);
    return *this;
}

std::string PackageBuilder::build() const
{
    // The directory is appended to a copy, so building leaves the builder unchanged and build can
    // be called again.
    std::vector<Entry> entries = m_entries;
    if (m_directory) {
        // One record per compressed resource: its key and uncompressed size.
        std::string directory;
        for (const Entry& e : m_entries) {
            if (!e.compressed)
                continue;
            directory += e.type + e.group + e.instance;
            // With index minor 2, each directory record also carries the resource id: 20 bytes
            // instead of 16.
            if (m_indexMinor == 2)
                directory += e.resource;
            directory += gfstrLongToBytes(static_cast<std::int32_t>(e.rawSize));
        }
        // The directory itself is stored uncompressed with rawSize 0, so it never lists itself.
        entries.push_back({storedId("E86B1EEF"), storedId("E86B1EEF"), storedId("286B1F03"),
                           storedId("00000000"), directory, 0, false});
    }

    const bool wideEntries = m_indexMinor == 2;
    std::string file(kHeaderSize, '\0');
    file.replace(0, 4, "DBPF");
    putLong(file, 4, m_major);
    putLong(file, 8, m_minor);
    putLong(file, 32, 7);
    putLong(file, kIndexMinorAt, m_indexMinor);

    std::string index;
    for (const Entry& e : entries) {
        index += e.type + e.group + e.instance;
        if (wideEntries)
            index += e.resource;
        // Each body's offset is the file length before the body is appended, so bodies follow the
        // header one after another. Each index record is its ids plus offset and stored size: 20
        // bytes, or 24 with resource ids.
        index += gfstrLongToBytes(static_cast<std::int32_t>(file.size()));
        index += gfstrLongToBytes(static_cast<std::int32_t>(e.stored.size()));
        file += e.stored;
    }
    putLong(file, kIndexCountAt, static_cast<std::int32_t>(entries.size()));
    // The index starts right after the last body, and its byte length goes at offset 44.
    putLong(file, kIndexOffsetAt, static_cast<std::int32_t>(file.size()));
    putLong(file, 44, static_cast<std::int32_t>(index.size()));
    file += index;

    putLong(file, kHoleCountAt, static_cast<std::int32_t>(m_holes.size()));
    // The hole table follows the index, with an offset of 0 when there are no holes. Each hole
    // takes 8 bytes, so three holes make 24.
    putLong(file, 52, m_holes.empty() ? 0 : static_cast<std::int32_t>(file.size()));
    putLong(file, 56, static_cast<std::int32_t>(m_holes.size() * 8));
    for (const auto& [offset, size] : m_holes)
        file += gfstrLongToBytes(offset) + gfstrLongToBytes(size);
    return file;
}

void PackageBuilder::writeTo(const std::string& path) const
{
    const std::string bytes = build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or a short write leaves the stream bad, and this is reported by throwing.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void putLong(std::string& bytes, std::size_t offset, std::int32_t value)
{
    // Four bytes are overwritten in place, so the string's length is unchanged. The offset must
    // lie within the string.
    bytes.replace(offset, 4, gfstrLongToBytes(value));
}

} // namespace test_support
