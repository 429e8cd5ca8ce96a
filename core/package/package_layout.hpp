#pragma once
// The byte layout shared by the package reader and writer.
//
// Header, 96 bytes, little-endian 32-bit fields:
//   +0 Magic (4)  +4 MajorVersion  +8 MinorVersion  +12..+28 Reserved1-3,
//   DateCreated, DateModified  +32 IndexMajorVersion  +36 IndexCount
//   +40 IndexOffset  +44 IndexSize  +48 HoleCount  +52 HoleOffset
//   +56 HoleSize  +60 IndexMinorVersion  +64 Reserved (32)
// Index entry: TypeID, GroupID, InstanceID, [ResourceID when index minor
// version is 2], Offset, Size.  Hole entry: Offset, Size.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "package.hpp"

namespace core::package {

inline constexpr std::size_t kHeaderSize = 96;
inline constexpr std::size_t kHoleEntrySize = 8;
inline constexpr std::size_t kIndexCountField = 36;

/// The index minor version alone decides the entry layout.
inline bool hasResourceId(std::int32_t indexMinorVersion) { return indexMinorVersion == 2; }
inline std::size_t indexEntrySize(std::int32_t indexMinorVersion)
{
    return hasResourceId(indexMinorVersion) ? 24 : 20;
}

/// The little-endian signed 32-bit value at bytes + offset.
std::int32_t longField(const char* bytes, std::size_t offset);

PackageHeader decodeHeader(const char* bytes);  // kHeaderSize bytes
std::string encodeHeader(const PackageHeader& header);

/// The entry at p (indexEntrySize bytes); an index without resource
/// identifiers gives four zero bytes.
IndexEntry decodeIndexEntry(const char* p, std::int32_t indexMinorVersion);

/// Parses count entries from bytes (count * indexEntrySize bytes) into out.
void decodeIndex(const char* bytes, std::size_t count, std::int32_t indexMinorVersion,
                 std::vector<IndexEntry>& out);

/// Makes room for count elements and maps the fresh pages in one call
/// instead of one fault per page: on a large index, fresh memory, not the
/// decoding, is most of a list's cost. Where the kernel lacks the call, the
/// pages simply fault in as they are written.
template <class T>
void reserveFresh(std::vector<T>& list, std::size_t count)
{
    if (list.capacity() >= count)
        return;
    list.reserve(count);
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(list.data()) + pageSize - 1) & ~(pageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(list.data() + count)) & ~(pageSize - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
}

} // namespace core::package
