// RefPack compressor: greedy matching over hash chains of 3-byte prefixes.
//
// Commands (literal count p is emitted before the copy):
//   0x00-0x7F  2 bytes  p 0-3, copy 3-10,    distance 1-1024
//   0x80-0xBF  3 bytes  p 0-3, copy 4-67,    distance 1-16384
//   0xC0-0xDF  4 bytes  p 0-3, copy 5-1028,  distance 1-131072
//   0xE0-0xFB  1 byte   p 4-112 (multiple of 4), no copy
//   0xFC-0xFF  1 byte   p 0-3, end of stream
#include "refpack_compressor.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/error_trap.hpp"

namespace core::package {
namespace {
constexpr std::size_t kHeaderBytes = 9;            // size field, 10 FB, 3-byte size
constexpr std::size_t kMaxRawSize = 0xFFFFFF;      // the 3-byte size field
constexpr std::size_t kWindow = 131072;            // longest distance a command can encode
constexpr std::size_t kMaxCopy = 1028;
constexpr std::size_t kMaxLiteralRun = 112;
constexpr int kHashBits = 16;
constexpr int kMaxChainSteps = 48;  // bounds the search; longer chains gain little

// Packs the three bytes at pos low byte first and keeps the top kHashBits bits of a multiplicative
// hash; callers hash only where pos + 3 <= size, so it never reads past the end.
std::uint32_t hashAt(const std::string& raw, std::size_t pos)
{
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + pos;
    const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

// The shortest copy the form reaching this distance can encode: distance 2000 needs the 3-byte
// form, so at least 4 bytes, and shorter matches there are refused.
std::size_t minimumCopy(std::size_t distance)
{
    if (distance <= 1024)
        return 3;
    if (distance <= 16384)
        return 4;
    return 5;
}

class Encoder {
public:
    Encoder(const std::string& raw, std::string& out) : m_raw(raw), m_out(out) {}

    /// Emits pending literals in blocks of 4..112, leaving 0-3 for the next command.
    void flushLiteralBlocks(std::size_t upTo)
    {
        // Each block is a multiple of 4, at most 112. 250 pending bytes go out as 112, 112 and 24,
        // leaving 2 for the next command's p field.
        while (upTo - m_literalStart >= 4) {
            const std::size_t run = std::min(kMaxLiteralRun, (upTo - m_literalStart) & ~std::size_t{3});
            // (run - 4) >> 2 runs from 0 to 27, giving 0xE0 to 0xFB and never an end code.
            put(0xE0 | ((run - 4) >> 2));
            m_out.append(m_raw, m_literalStart, run);
            m_literalStart += run;
        }
    }

    void copy(std::size_t pos, std::size_t length, std::size_t distance)
    {
        flushLiteralBlocks(pos);
        const std::size_t plain = pos - m_literalStart;
        const std::size_t d = distance - 1;
        // 2-byte form: bits 8-9 of d go to bits 5-6, length - 3 to bits 2-4 and p to bits 0-1.
        // Length 5 at distance 300 with p 1 gives 29 2B.
        if (length <= 10 && distance <= 1024) {
            put(((d >> 3) & 0x60) | ((length - 3) << 2) | plain);
            put(d & 0xFF);
        } else if (length <= 67 && distance <= 16384) {
            put(0x80 | (length - 4));
            put((plain << 6) | (d >> 8));
            put(d & 0xFF);
        } else {
            // 4-byte form: bit 16 of d goes to bit 4, bits 8-9 of length - 5 to bits 2-3, and the
            // low byte of length - 5 comes last. The distance never exceeds kWindow, since the
            // search stops past it.
            const std::size_t l = length - 5;
            put(0xC0 | ((d >> 12) & 0x10) | ((l >> 6) & 0x0C) | plain);
            put((d >> 8) & 0xFF);
            put(d & 0xFF);
            put(l & 0xFF);
        }
        // The p literals follow the command bytes; the copied span is then skipped as already
        // encoded.
        m_out.append(m_raw, m_literalStart, plain);
        m_literalStart = pos + length;
    }

    void finish()
    {
        flushLiteralBlocks(m_raw.size());
        const std::size_t plain = m_raw.size() - m_literalStart;
        put(0xFC | plain);
        m_out.append(m_raw, m_literalStart, plain);
    }

private:
    void put(std::size_t byte) { m_out.push_back(static_cast<char>(byte)); }

    const std::string& m_raw;
    std::string& m_out;
    std::size_t m_literalStart = 0;
};
} // namespace

std::string compressResource(const std::string& raw)
{
    if (raw.size() > kMaxRawSize)
        platform::throwRunError(platform::kOverflow, "Resource too large to compress");

    std::string out(kHeaderBytes, '\0');
    out.reserve(kHeaderBytes + raw.size() + raw.size() / 32 + 16);
    out[4] = '\x10';
    out[5] = '\xFB';
    out[6] = static_cast<char>(raw.size() >> 16);
    out[7] = static_cast<char>((raw.size() >> 8) & 0xFF);
    out[8] = static_cast<char>(raw.size() & 0xFF);

    Encoder encoder(raw, out);
    const std::size_t n = raw.size();
    // head holds the newest position for each hash and previous the one before it, in a ring of
    // kWindow slots. A slot is overwritten only once its position lies more than kWindow behind,
    // where the search stops.
    std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int32_t> previous(std::min(n, kWindow), -1);
    auto insert = [&](std::size_t pos) {
        const std::uint32_t h = hashAt(raw, pos);
        previous[pos % kWindow] = head[h];
        head[h] = static_cast<std::int32_t>(pos);
    };

    std::size_t pos = 0;
    while (pos + 3 <= n) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        // A match may run on into the bytes at pos itself, so a run of one repeated byte matches
        // at distance 1; limit keeps the comparison inside raw.
        const std::size_t limit = std::min(kMaxCopy, n - pos);
        std::int32_t candidate = head[hashAt(raw, pos)];
        for (int step = 0; candidate >= 0 && step < kMaxChainSteps; ++step) {
            const std::size_t distance = pos - static_cast<std::size_t>(candidate);
            if (distance > kWindow)
                break;
            std::size_t length = 0;
            while (length < limit && raw[static_cast<std::size_t>(candidate) + length] == raw[pos + length])
                ++length;
            // Chains run newest first, so among equal lengths the nearest is kept, which may fit a
            // shorter command.
            if (length >= minimumCopy(distance) && length > bestLength) {
                bestLength = length;
                bestDistance = distance;
                if (length == limit)
                    break;
            }
            candidate = previous[static_cast<std::size_t>(candidate) % kWindow];
        }
        if (bestLength == 0) {
            insert(pos);
            ++pos;
            continue;
        }
        encoder.copy(pos, bestLength, bestDistance);
        // Positions inside the copy are hashed too, so later matches can start there; the last two
        // bytes of raw never are.
        for (std::size_t end = pos + bestLength; pos < end; ++pos)
            if (pos + 3 <= n)
                insert(pos);
    }
    encoder.finish();

    // The size field is written last, low byte first, once the stream's length is known.
    const auto stored = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>((stored >> (8 * i)) & 0xFF);
    return out;
}
} // namespace core::package
