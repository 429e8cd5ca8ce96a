#include "platform/resource_stream.hpp"

#include <algorithm>
#include <cstring>

#include "platform/refpack_commands.hpp"

namespace platform {
namespace {
using refpack::damaged;
// Twice the farthest reach, so a copy's source and target never share a
// place in the window.
constexpr std::size_t kWindow = 2 * refpack::kMaxDistance;
constexpr std::size_t kMask = kWindow - 1;
} // namespace

ResourceStream::ResourceStream(std::string_view stored, Verdict verdict) : m_stored(stored)
{
    const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
    m_compressed = stored.size() >= 6 && in[4] == 0x10 && in[5] == 0xFB;
    if (!m_compressed) {
        m_size = stored.size();
        return;
    }
    if (verdict == Verdict::WholeStream)
        refpack::checkStream(in, stored.size());
    m_size = refpack::declaredSize(in, stored.size());
    m_ip = refpack::kStreamStart;
    m_window.reset(new unsigned char[kWindow]);  // pages are touched only as far as output reaches
    if (m_size == 0)
        nextCommand();  // nothing to read, so the stream's stop is checked now
}

std::size_t ResourceStream::read(std::size_t count, std::string& out)
{
    return produce(count, &out);
}

std::uint64_t ResourceStream::skip(std::uint64_t count)
{
    std::uint64_t done = 0;
    while (done < count) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, 1 << 30));
        const std::size_t step = produce(piece, nullptr);
        if (step == 0)
            break;
        done += step;
    }
    return done;
}

std::size_t ResourceStream::produce(std::size_t count, std::string* out)
{
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - m_op));
    if (!m_compressed) {
        if (out)
            out->append(m_stored.substr(static_cast<std::size_t>(m_op), count));
        m_op += count;
        return count;
    }
    std::size_t done = 0;
    while (done < count) {
        if (m_literals > 0) {
            const std::size_t n = std::min(m_literals, count - done);
            emitLiterals(n, out);
            done += n;
        } else if (m_copy > 0) {
            // Bytes already written repeat with the copy's period, so each
            // step may reach as far back as the whole periods written so far.
            const std::size_t periods = std::min((m_copied + m_distance) / m_distance, kWindow / 2 / m_distance);
            const std::size_t reach = m_distance * periods;
            const std::size_t n = std::min({m_copy, count - done, reach});
            emitCopy(n, reach, out);
            done += n;
        } else {
            nextCommand();
        }
    }
    // At the declared size the stream must stop there, as the whole
    // expansion requires.
    if (m_op == m_size && !m_stopped && m_literals == 0 && m_copy == 0)
        nextCommand();
    return done;
}

void ResourceStream::nextCommand()
{
    // The declared size is reached only when the stream says so: a stop
    // code then, or the whole expansion's complaints otherwise.
    const auto* in = reinterpret_cast<const unsigned char*>(m_stored.data());
    if (m_stopped)
        damaged("output shorter than the declared size");
    if (m_ip >= m_stored.size())
        damaged("stream ends without a stop code");
    const std::size_t length = refpack::commandLength(in[m_ip]);
    if (m_stored.size() - m_ip < length)
        damaged("truncated command");
    const refpack::Command command = refpack::decodeCommand(in + m_ip);
    m_ip += length;
    if (command.plain > m_stored.size() - m_ip)
        damaged("literals run past the end of the stream");
    if (command.plain > m_size - m_op)
        damaged("literals run past the declared size");
    if (command.copy > 0) {
        if (command.distance > m_op + command.plain)
            damaged("back-reference before the start of the output");
        if (command.copy > m_size - m_op - command.plain)
            damaged("copy runs past the declared size");
    }
    m_literals = command.plain;
    m_copy = command.copy;
    m_copied = 0;
    m_distance = command.distance;
    m_stopped = command.stop;
    if (m_stopped && m_op + m_literals != m_size)
        damaged("output shorter than the declared size");
}

void ResourceStream::emitLiterals(std::size_t count, std::string* out)
{
    put(reinterpret_cast<const unsigned char*>(m_stored.data()) + m_ip, count, out);
    m_ip += count;
    m_literals -= count;
}

void ResourceStream::emitCopy(std::size_t count, std::size_t reach, std::string* out)
{
    // The source, reach bytes back, is written already; it may wrap round
    // the window's end, so it moves in pieces.
    std::size_t source = static_cast<std::size_t>((m_op - reach) & kMask);
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(count - done, kWindow - source);
        put(m_window.get() + source, n, out);
        source = (source + n) & kMask;
        done += n;
    }
    m_copied += count;
    m_copy -= count;
}

void ResourceStream::put(const unsigned char* from, std::size_t count, std::string* out)
{
    if (out)
        out->append(reinterpret_cast<const char*>(from), count);
    while (count > 0) {
        const std::size_t at = static_cast<std::size_t>(m_op & kMask);
        const std::size_t n = std::min(count, kWindow - at);
        std::memcpy(m_window.get() + at, from, n);
        from += n;
        count -= n;
        m_op += n;
    }
}

std::string expandedRange(std::string_view stored, std::uint64_t offset, std::size_t count)
{
    ResourceStream stream(stored);
    stream.skip(offset);
    std::string out;
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, stream.size() - stream.position())));
    stream.read(count, out);
    return out;
}

} // namespace platform
