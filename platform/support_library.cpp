// The support code: our own RefPack (QFS) decoder, raw pixel conversion and
// the version it reports. The stream's form is in refpack_commands.hpp.
#include "support_library.hpp"

#include <algorithm>
#include <cstring>

#include "error_trap.hpp"
#include "refpack_commands.hpp"

namespace {
using platform::refpack::damaged;
using platform::refpack::kStreamStart;
// Room past a command's own bytes that lets it move whole blocks instead of
// exact lengths; the overshoot stays inside the buffers and is rewritten by
// the commands that follow.
constexpr std::size_t kSlack = 16;


template <std::size_t N>
inline void move(unsigned char* to, const unsigned char* from)
{
    std::memcpy(to, from, N);  // a fixed size compiles to plain loads and stores
}

/// A copy that overlaps what it writes repeats the last distance bytes.
/// Each round copies a stretch of whole periods that is already written,
/// so the stretch doubles and no single move overlaps itself.
void repeatPeriod(unsigned char* to, std::size_t distance, std::size_t count)
{
    if (distance == 1) {
        std::memset(to, to[-1], count);
        return;
    }
    std::size_t done = 0;
    for (std::size_t span = distance; done < count; span *= 2) {
        const std::size_t n = std::min(span, count - done);
        std::memcpy(to + done, to + done - span, n);
        done += n;
    }
}

/// The decoder's state over one stream. Every count taken from the stream is
/// checked against both buffers before it is used; far from the ends of the
/// buffers most of those checks are implied by the room left, so the hot
/// loop runs a variant without them.
class Expander {
public:
    Expander(const unsigned char* in, std::size_t inSize, unsigned char* out, std::size_t outSize)
        : m_in(in), m_inSize(inSize), m_out(out), m_outSize(outSize)
    {
    }

    void run()
    {
        bool stopped = false;
        while (!stopped && m_inSize - m_ip >= kInMargin && m_outSize - m_op >= kOutMargin)
            stopped = step<true>();
        while (!stopped)
            stopped = step<false>();
        if (m_op != m_outSize)
            damaged("output shorter than the declared size");
    }

private:
    // The most one command reads (4 bytes and 112 literals) or writes (3
    // literals and a copy of 1028), plus the room of the block moves.
    static constexpr std::size_t kInMargin = 4 + 112 + kSlack;
    static constexpr std::size_t kOutMargin = 3 + 1028 + kSlack;

    /// Decodes one command; true at the stop code.
    template <bool kRoomy>
    bool step()
    {
        if (!kRoomy && m_ip >= m_inSize)
            damaged("stream ends without a stop code");
        const std::size_t length = platform::refpack::commandLength(m_in[m_ip]);
        need<kRoomy>(length);
        const platform::refpack::Command command = platform::refpack::decodeCommand(m_in + m_ip);
        m_ip += length;
        if (command.copy == 0) {
            literals<kRoomy>(command.plain, command.plain + kSlack);
            return command.stop;
        }
        literals<kRoomy>(command.plain, kSlack);
        backCopy<kRoomy>(command.copy, command.distance);
        return false;
    }

    template <bool kRoomy>
    void need(std::size_t commandBytes) const
    {
        if (!kRoomy && m_inSize - m_ip < commandBytes)
            damaged("truncated command");
    }

    /// count literal bytes; moved in 16-byte blocks when both buffers hold
    /// blockBytes from the position (always so when roomy).
    template <bool kRoomy>
    void literals(std::size_t count, std::size_t blockBytes)
    {
        const unsigned char* from = m_in + m_ip;
        unsigned char* to = m_out + m_op;
        if (!kRoomy) {
            if (count > m_inSize - m_ip)
                damaged("literals run past the end of the stream");
            if (count > m_outSize - m_op)
                damaged("literals run past the declared size");
        }
        if (kRoomy || (m_inSize - m_ip >= blockBytes && m_outSize - m_op >= blockBytes)) {
            // The first block is moved even for no literals: cheaper than
            // a branch that the stream's mix of counts defeats.
            move<16>(to, from);
            for (std::size_t i = 16; i < count; i += 16)
                move<16>(to + i, from + i);
        } else {
            std::memcpy(to, from, count);
        }
        m_ip += count;
        m_op += count;
    }

    template <bool kRoomy>
    void backCopy(std::size_t count, std::size_t distance)
    {
        if (distance > m_op)
            damaged("back-reference before the start of the output");
        if (!kRoomy && count > m_outSize - m_op)
            damaged("copy runs past the declared size");
        unsigned char* to = m_out + m_op;
        const unsigned char* from = to - distance;
        if (distance >= 8 && (kRoomy || m_outSize - m_op >= count + kSlack)) {
            // A block reads only bytes already written while it is no wider
            // than the distance. Most copies are 16 bytes or fewer.
            move<8>(to, from);
            move<8>(to + 8, from + 8);
            if (count > 16) {
                if (distance >= 16) {
                    for (std::size_t i = 16; i < count; i += 16)
                        move<16>(to + i, from + i);
                } else {
                    for (std::size_t i = 16; i < count; i += 8)
                        move<8>(to + i, from + i);
                }
            }
        } else if (distance >= count) {
            std::memcpy(to, from, count);
        } else {
            repeatPeriod(to, distance, count);
        }
        m_op += count;
    }

    const unsigned char* m_in;
    std::size_t m_inSize;
    unsigned char* m_out;
    std::size_t m_outSize;
    std::size_t m_ip = kStreamStart;
    std::size_t m_op = 0;
};
} // namespace

std::string Decompress(const std::string& data, std::int32_t length)
{
    const std::size_t inSize = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), data.size());
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t outSize = platform::refpack::declaredSize(in, inSize);

    std::string result(outSize, '\0');
    Expander(in, inSize, reinterpret_cast<unsigned char*>(result.data()), outSize).run();
    return result;
}

std::string RAWtoBMP(const std::string& data, std::int32_t length)
{
    // The texture's 32-bit pixels are B, G, R, A in memory; a 24-bit bitmap
    // wants B, G, R, so the alpha byte is dropped.
    const std::size_t inSize = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), data.size());
    const std::size_t pixels = inSize / 4;
    std::string result(pixels * 3, '\0');
    for (std::size_t i = 0; i < pixels; ++i) {
        result[i * 3] = data[i * 4];
        result[i * 3 + 1] = data[i * 4 + 1];
        result[i * 3 + 2] = data[i * 4 + 2];
    }
    return result;
}

double GetDLLversion()
{
    return 1.4;
}
