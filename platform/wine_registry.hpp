#pragma once
// Reads a Wine registry file (system.reg, user.reg) in Wine's own text
// format, read-only. Key and value names compare without regard to case.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

inline constexpr std::int32_t kHkeyCurrentUser = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::int32_t kHkeyLocalMachine = static_cast<std::int32_t>(0x80000002u);

class RegistryFile {
public:
    /// An empty registry when the file is missing, is no plain file, holds
    /// more than 64 MB or is not a Wine registry.
    static RegistryFile load(const std::string& path);
    static RegistryFile parse(const std::string& text);

    bool empty() const { return m_sections.empty(); }
    /// keyPath uses "\" between components, as Windows writes it.
    bool hasKey(const std::string& keyPath) const;

    struct StringValue {
        std::string text;       // UTF-8, up to the first NUL
        std::size_t stored = 0; // characters stored, the terminating NUL included
    };
    /// A string value (REG_SZ); nothing when the key or value is missing or
    /// of another kind. String data with no end (NUL) is read whole.
    std::optional<StringValue> stringValue(const std::string& keyPath, const std::string& name) const;

private:
    // The text is kept whole and only the section headers are read up front;
    // a value is read from its section when asked for, so a large system.reg
    // costs one pass over its headers.
    struct Section {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::string m_text;
    std::unordered_map<std::string, std::vector<Section>> m_sections;
};

} // namespace platform
