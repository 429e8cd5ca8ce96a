/*
 * Converts between the 96-byte package header and index entries and their structs, with longField
 * as the single little-endian decoder. decodeHeader reads the fifteen 32-bit fields in file order
 * from offset 4, and encodeHeader writes them back in the same order with fixed-size padding.
 * decodeIndexEntry and decodeIndex pick the 20- or 24-byte entry layout from the index minor
 * version.
 */
#include "package_layout.hpp"

#include "binary_support.hpp"

namespace core::package {
std::int32_t longField(const char* bytes, std::size_t offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes) + offset;
    // The bytes are assembled unsigned and the result taken as signed, so FF FF FF FF gives -1.
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                     std::uint32_t{p[3]} << 24);
}

PackageHeader decodeHeader(const char* bytes)
{
    PackageHeader h;
    h.Magic.assign(bytes, 4);
    // This order must match the file: field i is read from offset 4 + 4*i, so IndexMinorVersion,
    // the fifteenth, comes from offset 60.
    std::int32_t* fields[] = {&h.MajorVersion, &h.MinorVersion, &h.Reserved1, &h.Reserved2, &h.Reserved3,
                              &h.DateCreated, &h.DateModified, &h.IndexMajorVersion, &h.IndexCount,
                              &h.IndexOffset, &h.IndexSize, &h.HoleCount, &h.HoleOffset, &h.HoleSize,
                              &h.IndexMinorVersion};
    std::size_t offset = 4;
    for (std::int32_t* field : fields) {
        *field = longField(bytes, offset);
        offset += 4;
    }
    // After fifteen fields the offset is 64, where the 32 reserved bytes start; bytes must hold
    // kHeaderSize.
    h.Reserved.assign(bytes + 64, 32);
    return h;
}

std::string encodeHeader(const PackageHeader& h)
{
    std::string out = h.Magic;
    // Magic is padded or cut to exactly four bytes so every later field lands at its fixed offset.
    out.resize(4, '\0');
    for (std::int32_t field : {h.MajorVersion, h.MinorVersion, h.Reserved1, h.Reserved2, h.Reserved3,
                               h.DateCreated, h.DateModified, h.IndexMajorVersion, h.IndexCount, h.IndexOffset,
                               h.IndexSize, h.HoleCount, h.HoleOffset, h.HoleSize, h.IndexMinorVersion})
        out += gfstrLongToBytes(field);
    std::string reserved = h.Reserved;
    // Reserved is likewise forced to 32 bytes, making the output 4 + 60 + 32 = 96 bytes.
    reserved.resize(32, '\0');
    return out + reserved;
}

IndexEntry decodeIndexEntry(const char* p, std::int32_t indexMinorVersion)
{
    const bool withResourceId = hasResourceId(indexMinorVersion);
    // Offset follows the three or four identifiers, at 12 in a 20-byte entry or 16 in a 24-byte
    // one, and Size sits four bytes later.
    const std::size_t at = withResourceId ? 16 : 12;
    return IndexEntry{std::string(p, 4), std::string(p + 4, 4), std::string(p + 8, 4),
                      withResourceId ? std::string(p + 12, 4) : std::string(4, '\0'), longField(p, at),
                      longField(p, at + 4)};
}

void decodeIndex(const char* bytes, std::size_t count, std::int32_t indexMinorVersion, std::vector<IndexEntry>& out)
{
    const std::size_t entrySize = indexEntrySize(indexMinorVersion);
    // Every position is written, so the list is rebuilt rather than resized
    // and overwritten: on a large index that halves the work.
    out.clear();
    reserveFresh(out, count);
    for (std::size_t k = 0; k < count; ++k)
        out.push_back(decodeIndexEntry(bytes + k * entrySize, indexMinorVersion));
}

} // namespace core::package
