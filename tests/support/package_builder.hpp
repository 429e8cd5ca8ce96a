#pragma once
// Builds the bytes of a package file in code, for test fixtures: both index
// layouts, duplicate keys, compressed resources and the directory resource
// that game packages carry.
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

/// An identifier given as 8 hex digits ("EBCF3E27") or already in stored
/// form (4 bytes); returns the stored form.
std::string storedId(const std::string& textOrStored);

class PackageBuilder {
public:
    /// Index entry layout: 2 gives 24-byte entries, anything else 20.
    PackageBuilder& indexMinor(std::int32_t minor);
    PackageBuilder& version(std::int32_t major, std::int32_t minor);
    /// Adds a resource; with compress the body is stored RefPack-compressed.
    PackageBuilder& add(const std::string& type, const std::string& group, const std::string& instance,
                        const std::string& resource, const std::string& body, bool compress = false);
    /// Same with resource id 0.
    PackageBuilder& add(const std::string& type, const std::string& group, const std::string& instance,
                        const std::string& body, bool compress = false);
    /// Appends the compressed-resource directory (type E86B1EEF) as its last resource.
    PackageBuilder& withDirectory();
    /// Adds a hole-list entry (written after the index).
    PackageBuilder& hole(std::int32_t offset, std::int32_t size);

    /// The complete file.
    std::string build() const;
    /// Writes build() to path.
    void writeTo(const std::string& path) const;

    /// Header field offsets, for tests that damage a built file.
    static constexpr std::size_t kIndexCountAt = 36;
    static constexpr std::size_t kIndexOffsetAt = 40;
    static constexpr std::size_t kHoleCountAt = 48;
    static constexpr std::size_t kIndexMinorAt = 60;
    static constexpr std::size_t kHeaderSize = 96;

private:
    struct Entry {
        std::string type, group, instance, resource, stored;
        std::uint32_t rawSize = 0;
        bool compressed = false;
    };
    std::vector<Entry> m_entries;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_holes;
    std::int32_t m_major = 1;
    std::int32_t m_minor = 1;
    std::int32_t m_indexMinor = 2;
    bool m_directory = false;
};

/// Overwrites the 32-bit little-endian field at offset of bytes.
void putLong(std::string& bytes, std::size_t offset, std::int32_t value);

} // namespace test_support
