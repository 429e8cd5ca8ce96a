#pragma once
// A resource's bytes exactly as stored. Bytes the program made are held
// here; bytes of a loaded package stay in its file until something first
// uses them, are read then with one positioned read, and are kept from then
// on. A package loaded for a few lookups so costs what its index costs.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace core::package {
class InputFile;
}

class ResourceData {
public:
    ResourceData() = default;
    ResourceData(std::string bytes) : m_bytes(std::move(bytes)) {}
    ResourceData(const char* bytes) : m_bytes(bytes) {}
    /// size bytes at offset of an open package file, read when first used.
    ResourceData(std::shared_ptr<const core::package::InputFile> file, std::uint64_t offset, std::size_t size);

    ResourceData& operator=(std::string bytes);
    ResourceData& operator=(const char* bytes) { return *this = std::string(bytes); }

    /// The bytes, read from the package file on first use. A file that has
    /// shrunk since it was loaded gives "Input past end of file", with the
    /// file named in the error data.
    const std::string& bytes() const;
    operator const std::string&() const { return bytes(); }

    /// The stored length; never reads the file.
    std::size_t size() const { return m_file ? m_size : m_bytes.size(); }
    bool empty() const { return size() == 0; }
    const char* data() const { return bytes().data(); }
    std::string substr(std::size_t position, std::size_t count = std::string::npos) const
    {
        return bytes().substr(position, count);
    }
    // The read-only parts of std::string that byte parsers use.
    std::size_t length() const { return size(); }
    const char* c_str() const { return bytes().c_str(); }
    char operator[](std::size_t position) const { return bytes()[position]; }
    std::string::const_iterator begin() const { return bytes().begin(); }
    std::string::const_iterator end() const { return bytes().end(); }
    std::size_t find(std::string_view text, std::size_t position = 0) const { return bytes().find(text, position); }
    int compare(std::size_t position, std::size_t count, std::string_view text) const
    {
        return bytes().compare(position, count, text);
    }
    /// The first count bytes (fewer when the resource is shorter), without
    /// reading or keeping the rest of a body still in its file.
    std::string head(std::size_t count) const;

    friend bool operator==(const ResourceData& a, const ResourceData& b) { return a.bytes() == b.bytes(); }
    friend bool operator==(const ResourceData& a, const std::string& b) { return a.bytes() == b; }
    friend bool operator==(const ResourceData& a, std::string_view b) { return a.bytes() == b; }
    friend bool operator==(const ResourceData& a, const char* b) { return a.bytes() == b; }

private:
    // A body still in its file has m_file set; reading it clears m_file.
    mutable std::shared_ptr<const core::package::InputFile> m_file;
    mutable std::string m_bytes;
    std::uint64_t m_offset = 0;
    std::size_t m_size = 0;
};

std::ostream& operator<<(std::ostream& out, const ResourceData& data);
