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

[[noreturn]] void damaged(const char* what)
{
    platform::throwRunError(platform::kInputPastEnd, std::string("Damaged compressed data: ") + what);
}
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
    auto* out = reinterpret_cast<unsigned char*>(result.data());
    std::size_t ip = kStreamStart;
    std::size_t op = 0;

    for (;;) {
        if (ip >= inSize)
            damaged("stream ends without a stop code");
        const unsigned b0 = in[ip];
        std::size_t plain = 0;
        std::size_t copy = 0;
        std::size_t distance = 0;
        if (b0 < 0x80) {
            if (inSize - ip < 2)
                damaged("truncated command");
            const unsigned b1 = in[ip + 1];
            plain = b0 & 0x03;
            copy = ((b0 & 0x1C) >> 2) + 3;
            distance = ((b0 & 0x60) << 3) + b1 + 1;
            ip += 2;
        } else if (b0 < 0xC0) {
            if (inSize - ip < 3)
                damaged("truncated command");
            const unsigned b1 = in[ip + 1];
            const unsigned b2 = in[ip + 2];
            plain = b1 >> 6;
            copy = (b0 & 0x3F) + 4;
            distance = ((b1 & 0x3F) << 8) + b2 + 1;
            ip += 3;
        } else if (b0 < 0xE0) {
            if (inSize - ip < 4)
                damaged("truncated command");
            const unsigned b1 = in[ip + 1];
            const unsigned b2 = in[ip + 2];
            const unsigned b3 = in[ip + 3];
            plain = b0 & 0x03;
            copy = ((b0 & 0x0C) << 6) + b3 + 5;
            distance = ((b0 & 0x10) << 12) + (b1 << 8) + b2 + 1;
            ip += 4;
        } else if (b0 < 0xFC) {
            plain = ((b0 & 0x1F) << 2) + 4;
            ip += 1;
        } else {
            plain = b0 & 0x03;
            ip += 1;
        }

        if (plain > inSize - ip)
            damaged("literals run past the end of the stream");
        if (plain > outSize - op)
            damaged("literals run past the declared size");
        if (inSize - ip >= 16 && outSize - op >= 16 && plain <= 16)
            std::memcpy(out + op, in + ip, 16);  // fixed size is one move; the slack is rewritten later
        else
            std::memcpy(out + op, in + ip, plain);
        ip += plain;
        op += plain;

        if (b0 >= 0xFC)
            break;
        if (copy == 0)
            continue;
        if (distance > op)
            damaged("back-reference before the start of the output");
        if (copy > outSize - op)
            damaged("copy runs past the declared size");
        const unsigned char* from = out + op - distance;
        if (distance >= 8 && outSize - op >= copy + 8) {
            // 8-byte steps only read bytes already written when distance >= 8;
            // the overshoot stays inside the output and is rewritten later.
            for (std::size_t i = 0; i < copy; i += 8)
                std::memcpy(out + op + i, from + i, 8);
        } else if (distance >= copy) {
            std::memcpy(out + op, from, copy);
        } else {
            // Overlapping copy repeats the last distance bytes; byte order matters.
            for (std::size_t i = 0; i < copy; ++i)
                out[op + i] = from[i];
        }
        op += copy;
    }
    if (op != outSize)
        damaged("output shorter than the declared size");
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
