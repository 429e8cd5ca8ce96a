#pragma once
// What the benchmarks that generate large packages share: a seeded xorshift
// generator, so each run writes the same bytes, and a writer that streams a
// package to disk body by body.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench {

/// xorshift64: fast and repeatable; each benchmark keeps its own seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }

    /// size random bytes (a tail shorter than 8 bytes stays zero).
    std::string body(std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            const std::uint64_t word = next();
            std::memcpy(bytes.data() + i, &word, 8);
        }
        return bytes;
    }

private:
    std::uint64_t m_state;
};

/// One resource: its four 4-byte identifiers as stored, and its data.
struct Body {
    std::string type, group, instance, resource, data;
};

/// Writes a package body by body, so making the fixture holds no package in
/// memory; more(body) fills the next one and returns false when none is left.
template <class More>
void writePackage(const std::string& path, More&& more)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::string header(96, '\0');
    std::fwrite(header.data(), 1, header.size(), file);
    std::string index;
    std::uint32_t offset = 96, count = 0;
    auto put32 = [](std::string& s, std::uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    Body body;
    while (more(body)) {
        std::fwrite(body.data.data(), 1, body.data.size(), file);
        index += body.type + body.group + body.instance + body.resource;
        put32(index, offset);
        put32(index, static_cast<std::uint32_t>(body.data.size()));
        offset += static_cast<std::uint32_t>(body.data.size());
        ++count;
    }
    std::fwrite(index.data(), 1, index.size(), file);
    std::memcpy(header.data(), "DBPF", 4);
    const std::uint32_t fields[][2] = {{4, 1},        {8, 1},  {32, 7}, {36, count}, {40, offset},
                                       {44, static_cast<std::uint32_t>(index.size())}, {60, 2}};
    for (const auto& [at, value] : fields)
        std::memcpy(header.data() + at, &value, 4);
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), file);
    std::fclose(file);
}

} // namespace bench
