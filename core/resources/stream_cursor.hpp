#pragma once
// A reading position over a stored resource in its expanded form, read
// front to back through a platform::ResourceStream: the same reads as
// ByteCursor, with the same answers past the end, but only forward, and
// without the whole expansion in memory.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/resource_stream.hpp"

namespace core::resources {

class StreamCursor {
public:
    /// stored must outlive the cursor. With Verdict::AsFarAsRead the cursor
    /// expands no byte beyond those asked for, so damage past them is never met.
    explicit StreamCursor(std::string_view stored,
                          platform::ResourceStream::Verdict verdict = platform::ResourceStream::Verdict::WholeStream)
        : m_stream(stored, verdict), m_chunk(verdict == platform::ResourceStream::Verdict::WholeStream ? kChunk : 1)
    {
    }

    std::uint64_t size() const noexcept { return m_stream.size(); }
    std::uint64_t position() const noexcept { return m_stream.position() - (m_buffer.size() - m_at); }
    bool atEnd() const noexcept { return position() >= size(); }
    std::uint64_t remaining() const noexcept { return size() - std::min(position(), size()); }
    /// Moves on to position; a position behind is not reached (the
    /// stream reads forward only).
    void seek(std::uint64_t target)
    {
        if (target > position())
            skip(target - position());
    }
    void skip(std::uint64_t count)
    {
        const std::size_t buffered = m_buffer.size() - m_at;
        if (count <= buffered) {
            m_at += static_cast<std::size_t>(count);
            return;
        }
        m_buffer.clear();
        m_at = 0;
        m_stream.skip(count - buffered);
    }

    std::int32_t long32()
    {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return static_cast<std::int32_t>(value);
    }
    unsigned char peek()
    {
        fill(1);
        return m_at < m_buffer.size() ? static_cast<unsigned char>(m_buffer[m_at]) : 0;
    }
    unsigned char byte()
    {
        const unsigned char value = peek();
        if (m_at < m_buffer.size())
            ++m_at;
        return value;
    }
    /// count bytes, or the ones that exist.
    std::string bytes(std::size_t count)
    {
        fill(count);
        const std::size_t n = std::min(count, m_buffer.size() - m_at);
        std::string out = m_buffer.substr(m_at, n);
        m_at += n;
        return out;
    }
    std::string shortString() { return bytes(byte()); }

private:
    /// Makes at least count bytes ready when the stream has them.
    void fill(std::size_t count)
    {
        if (m_buffer.size() - m_at >= count)
            return;
        m_buffer.erase(0, m_at);
        m_at = 0;
        m_stream.read(std::max<std::size_t>(count - m_buffer.size(), m_chunk), m_buffer);
    }

    static constexpr std::size_t kChunk = 4096;
    platform::ResourceStream m_stream;
    std::size_t m_chunk;  // the least a fill expands
    std::string m_buffer;  // read from the stream, not yet consumed from m_at
    std::size_t m_at = 0;
};

} // namespace core::resources
