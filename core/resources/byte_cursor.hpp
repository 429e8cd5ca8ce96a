#pragma once
// A reading position over a resource body. Every read is bounds-checked:
// bytes past the end are absent, so a number reads its existing low bytes
// (zero when none) and a string the bytes that exist (maybe none). The
// position itself may run past the end; it saturates instead of wrapping.
#include <cstdint>
#include <string>

#include "platform/error_trap.hpp"

namespace core::resources {

class ByteCursor {
public:
    explicit ByteCursor(const std::string& data, std::uint64_t position = 0) : m_data(&data), m_pos(position) {}

    std::uint64_t position() const noexcept { return m_pos; }
    bool atEnd() const noexcept { return m_pos >= m_data->size(); }
    /// Bytes from the position to the end (0 past the end).
    std::uint64_t remaining() const noexcept { return atEnd() ? 0 : m_data->size() - m_pos; }
    void seek(std::uint64_t position) noexcept { m_pos = position < kLimit ? position : kLimit; }
    void skip(std::uint64_t count) noexcept { m_pos = count > kLimit - m_pos ? kLimit : m_pos + count; }

    /// Signed little-endian 32-bit value; missing high bytes count as zero.
    std::int32_t long32()
    {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(byteAt(m_pos + i)) << (8 * i);
        skip(4);
        return static_cast<std::int32_t>(value);
    }
    std::int16_t int16()
    {
        const auto value = static_cast<std::uint16_t>(byteAt(m_pos) | byteAt(m_pos + 1) << 8);
        skip(2);
        return static_cast<std::int16_t>(value);
    }
    /// The next byte without moving on.
    unsigned char peek() const noexcept { return byteAt(m_pos); }
    unsigned char byte()
    {
        const unsigned char value = byteAt(m_pos);
        skip(1);
        return value;
    }
    /// count bytes, or the ones that exist.
    std::string bytes(std::uint64_t count)
    {
        std::string out;
        if (!atEnd())
            out = m_data->substr(static_cast<std::size_t>(m_pos),
                                static_cast<std::size_t>(count < remaining() ? count : remaining()));
        skip(count);
        return out;
    }
    /// A stored length that must not be negative: a negative one is a
    /// damaged resource (reading a negative number of bytes is an invalid call).
    std::string bytesOfLength(std::int32_t length)
    {
        if (length < 0)
            platform::throwRunError(platform::kInvalidCall, "Invalid procedure call or argument");
        return bytes(static_cast<std::uint64_t>(length));
    }
    /// One length byte n, then n bytes.
    std::string shortString() { return bytes(byte()); }

private:
    static constexpr std::uint64_t kLimit = UINT64_MAX / 2;
    unsigned char byteAt(std::uint64_t at) const noexcept
    {
        // A saturated position (kLimit) is never inside a string; saying so
        // lets the compiler see the bound of the subscript.
        if (at >= kLimit || at >= m_data->size())
            return 0;
        return static_cast<unsigned char>((*m_data)[static_cast<std::size_t>(at)]);
    }
    const std::string* m_data;
    std::uint64_t m_pos;
};

/// A stored count after its list was read: the number of records the data
/// really held, so that code indexing by the count stays inside the list.
template <class List>
std::int32_t listCount(const List& list)
{
    return static_cast<std::int32_t>(list.size());
}

} // namespace core::resources
