#pragma once
// The index of a package as read from its file, kept as stored: 20 or 24
// bytes an entry. The lookups read identifiers straight from it, and the
// lists of PackageFile are built from it only when used.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "package.hpp"

namespace core::package {
class InputFile;

class LoadedIndex {
public:
    /// bytes holds count entries of the layout of indexMinorVersion; every
    /// entry's resource has been checked to lie inside file.
    LoadedIndex(std::shared_ptr<const InputFile> file, std::string bytes, std::size_t count,
                std::int32_t indexMinorVersion);

    std::size_t count() const { return m_count; }
    const std::shared_ptr<const InputFile>& file() const { return m_file; }

    /// Whether entry k's identifiers match filter, as matchesFilter decides.
    bool matches(std::size_t k, const Filter& filter) const;

    IndexEntry entry(std::size_t k) const;
    /// Entry k's resource, its body still in the file.
    PackageResource resource(std::size_t k) const;

    /// Every entry, in order, into out.
    void decodeAll(std::vector<IndexEntry>& out) const;

private:
    std::string_view id(std::size_t k, std::size_t which) const;

    std::shared_ptr<const InputFile> m_file;
    std::string m_bytes;
    std::size_t m_count;
    std::size_t m_entrySize;
    std::int32_t m_indexMinorVersion;
    bool m_withResourceId;
};

/// The resource of entry, its body left in file.
PackageResource resourceOf(const std::shared_ptr<const InputFile>& file, const IndexEntry& entry);

} // namespace core::package
