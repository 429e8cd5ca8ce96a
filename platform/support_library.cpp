// The support code: our own RefPack (QFS) decoder, raw pixel conversion and
// the version it reports.
//
// Stored form: +0 size field (not read), +4 10 FB, +6 3-byte big-endian
// uncompressed size, +9 commands until a stop code (0xFC-0xFF).
#include "support_library.hpp"

#include <algorithm>
#include <cstring>

#include "error_trap.hpp"

namespace {
constexpr std::size_t kStreamStart = 9;
// A 4-byte command produces at most 1028 bytes, so no stream can expand more
// than 257-fold; a larger claim is refused before anything is allocated.
constexpr std::size_t kMaxExpansion = 260;
// Room past a command's own bytes that lets it move whole blocks instead of
// exact lengths; the overshoot stays inside the buffers and is rewritten by
// the commands that follow.
constexpr std::size_t kSlack = 16;

[[noreturn]] void damaged(const char* what)
{
    platform::throwRunError(platform::kInputPastEnd, std::string("Damaged compressed data: ") + what);
}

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
        const unsigned b0 = m_in[m_ip];

        if (b0 >= 0xE0) {
            // Literals only: a block of 4-112, or the stop code with 0-3.
            const bool stop = b0 >= 0xFC;
            const std::size_t plain = stop ? (b0 & 0x03) : ((b0 & 0x1F) << 2) + 4;
            m_ip += 1;
            literals<kRoomy>(plain, plain + kSlack);
            return stop;
        }

        // 0-3 literals, then a copy from earlier output. The length of the
        // command is in its top bits; one dispatch on them mispredicts less
        // than a chain of tests, as the kinds come in no order.
        std::size_t plain;
        std::size_t copy;
        std::size_t distance;
        switch (b0 >> 5) {
        case 0:
        case 1:
        case 2:
        case 3: {
            need<kRoomy>(2);
            const unsigned b1 = m_in[m_ip + 1];
            plain = b0 & 0x03;
            copy = ((b0 & 0x1C) >> 2) + 3;
            distance = ((b0 & 0x60) << 3) + b1 + 1;
            m_ip += 2;
            break;
        }
        case 4:
        case 5: {
            need<kRoomy>(3);
            const unsigned b1 = m_in[m_ip + 1];
            const unsigned b2 = m_in[m_ip + 2];
            plain = b1 >> 6;
            copy = (b0 & 0x3F) + 4;
            distance = ((b1 & 0x3F) << 8) + b2 + 1;
            m_ip += 3;
            break;
        }
        default: {
            need<kRoomy>(4);
            const unsigned b1 = m_in[m_ip + 1];
            const unsigned b2 = m_in[m_ip + 2];
            const unsigned b3 = m_in[m_ip + 3];
            plain = b0 & 0x03;
            copy = ((b0 & 0x0C) << 6) + b3 + 5;
            distance = ((b0 & 0x10) << 12) + (b1 << 8) + b2 + 1;
            m_ip += 4;
            break;
        }
        }
        literals<kRoomy>(plain, kSlack);
        backCopy<kRoomy>(copy, distance);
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
    if (inSize < kStreamStart || in[4] != 0x10 || in[5] != 0xFB)
        damaged("no RefPack header");
    const std::size_t outSize = std::size_t{in[6]} << 16 | std::size_t{in[7]} << 8 | in[8];
    if (outSize > inSize * kMaxExpansion)
        damaged("declared size larger than the stream can produce");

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
