/*
 * Keeps a package's index exactly as stored, together with the open file it came from, and answers
 * per-entry questions by slicing those bytes instead of building lists. matches compares
 * identifier views against a filter without copying them, while entry and resource decode one
 * entry at a time. The buildList overloads let PackageList fill its deferred lists from here on
 * first use, and each resource shares the file handle so its body can be read later.
 */
#include "loaded_index.hpp"

#include "package_layout.hpp"

namespace core::package {
namespace {
// The resource identifier of an index without one.
constexpr std::string_view kNoResourceId("\0\0\0\0", 4);
} // namespace

LoadedIndex::LoadedIndex(std::shared_ptr<const InputFile> file, std::string bytes, std::size_t count,
                         std::int32_t indexMinorVersion)
    : m_file(std::move(file)),
      m_bytes(std::move(bytes)),
      m_count(count),
      m_entrySize(indexEntrySize(indexMinorVersion)),
      m_indexMinorVersion(indexMinorVersion),
      m_withResourceId(hasResourceId(indexMinorVersion))
{
}

std::string_view LoadedIndex::id(std::size_t k, std::size_t which) const
{
    // An index whose minor version is not 2 stores no resource identifier, so identifier 3 becomes
    // the same four zero bytes decodeIndexEntry gives, and a filter's fourth item compares alike
    // on both paths.
    if (which == 3 && !m_withResourceId)
        return kNoResourceId;
    // Identifiers sit at 4-byte steps from each entry's start: with 24-byte entries, entry 2's
    // instance (which 2) starts at 2*24+8 = 56.
    return std::string_view(m_bytes).substr(k * m_entrySize + which * 4, 4);
}

bool LoadedIndex::matches(std::size_t k, const Filter& filter) const
{
    return matchesFilter(id(k, 0), id(k, 1), id(k, 2), id(k, 3), filter);
}

IndexEntry LoadedIndex::entry(std::size_t k) const
{
    return decodeIndexEntry(m_bytes.data() + k * m_entrySize, m_indexMinorVersion);
}

void LoadedIndex::decodeAll(std::vector<IndexEntry>& out) const
{
    decodeIndex(m_bytes.data(), m_count, m_indexMinorVersion, out);
}

PackageResource LoadedIndex::resource(std::size_t k) const { return resourceOf(m_file, entry(k)); }

PackageResource resourceOf(const std::shared_ptr<const InputFile>& file, const IndexEntry& entry)
{
    return PackageResource{
        entry.TypeID, entry.GroupID, entry.InstanceID, entry.ResourceID,
        ResourceData(file, static_cast<std::uint64_t>(entry.Offset), static_cast<std::size_t>(entry.Size)),
        entry.Size};
}

std::size_t entryCount(const LoadedIndex& index) { return index.count(); }

void buildList(const LoadedIndex& index, std::vector<IndexEntry>& out) { index.decodeAll(out); }

void buildList(const LoadedIndex& index, std::vector<PackageResource>& out)
{
    out.clear();
    // Every entry is appended, so clearing and reserving once avoids resizing and overwriting.
    reserveFresh(out, index.count());
    for (std::size_t k = 0; k < index.count(); ++k)
        out.push_back(index.resource(k));
}

} // namespace core::package
