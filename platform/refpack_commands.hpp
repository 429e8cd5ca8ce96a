#pragma once
// The commands of a RefPack (QFS) stream, decoded the same way by the whole
// expander and the streaming one.
//
// Stored form: +0 size field (not read), +4 10 FB, +6 3-byte big-endian
// uncompressed size, +9 commands until a stop code (0xFC-0xFF).
#include <cstddef>
#include <string>

#include "platform/error_trap.hpp"

namespace platform::refpack {

inline constexpr std::size_t kStreamStart = 9;
// A 4-byte command produces at most 1028 bytes, so no stream can expand more
// than 257-fold; a larger claim is refused before anything is allocated.
inline constexpr std::size_t kMaxExpansion = 260;
// The farthest a copy reaches back.
inline constexpr std::size_t kMaxDistance = 131072;

/// A compressed stream that cannot expand to what it declares: a RunError
/// like any failed read, told apart so that readers can refuse the resource
/// with its message instead of reporting an unexpected failure.
class DamagedStream : public RunError {
public:
    using RunError::RunError;
};

/// Ends the read of a damaged stream, as every expansion reports it.
[[noreturn]] inline void damaged(const char* what)
{
    throw DamagedStream(kInputPastEnd, std::string("Damaged compressed data: ") + what);
}

struct Command {
    std::size_t plain = 0;     // literal bytes that follow the command
    std::size_t copy = 0;      // bytes then copied from earlier output
    std::size_t distance = 0;  // how far back the copy starts
    bool stop = false;         // the stream ends after the literals
};

/// Bytes of the command that starts with b0 (literals not counted).
inline std::size_t commandLength(unsigned b0)
{
    return b0 >= 0xE0 ? 1 : b0 < 0x80 ? 2 : b0 < 0xC0 ? 3 : 4;
}

/// The command at in, which must hold commandLength(in[0]) bytes.
inline Command decodeCommand(const unsigned char* in)
{
    const unsigned b0 = in[0];
    Command c;
    if (b0 >= 0xE0) {
        // Literals only: a block of 4-112, or the stop code with 0-3.
        c.stop = b0 >= 0xFC;
        c.plain = c.stop ? (b0 & 0x03) : ((b0 & 0x1F) << 2) + 4;
        return c;
    }
    // 0-3 literals, then a copy. One dispatch on the top bits mispredicts
    // less than a chain of tests, as the kinds come in no order.
    switch (b0 >> 5) {
    case 0:
    case 1:
    case 2:
    case 3:
        c.plain = b0 & 0x03;
        c.copy = ((b0 & 0x1C) >> 2) + 3;
        c.distance = ((b0 & 0x60) << 3) + in[1] + 1;
        break;
    case 4:
    case 5:
        c.plain = in[1] >> 6;
        c.copy = (b0 & 0x3F) + 4;
        c.distance = ((in[1] & 0x3F) << 8) + in[2] + 1;
        break;
    default:
        c.plain = b0 & 0x03;
        c.copy = ((b0 & 0x0C) << 6) + in[3] + 5;
        c.distance = ((b0 & 0x10) << 12) + (in[1] << 8) + in[2] + 1;
        break;
    }
    return c;
}

/// The declared size of a stored stream whose header is sound, checked
/// against what the stream could produce before anything is allocated.
inline std::size_t declaredSize(const unsigned char* in, std::size_t size)
{
    if (size < kStreamStart || in[4] != 0x10 || in[5] != 0xFB)
        damaged("no RefPack header");
    const std::size_t declared = std::size_t{in[6]} << 16 | std::size_t{in[7]} << 8 | in[8];
    if (declared > size * kMaxExpansion)
        damaged("declared size larger than the stream can produce");
    return declared;
}

/// The verdict of the whole expansion on a stored stream, reached by walking
/// its commands without producing a byte: the same checks in the same order
/// as both expanders make them, so a reader that stops early still refuses
/// damage that lies past where it stops, with the same message. Costs one
/// pass over the stored bytes, never the expanded size.
inline void checkStream(const unsigned char* in, std::size_t size)
{
    const std::size_t declared = declaredSize(in, size);
    std::size_t ip = kStreamStart;
    std::size_t op = 0;
    for (;;) {
        if (ip >= size)
            damaged("stream ends without a stop code");
        const std::size_t length = commandLength(in[ip]);
        if (size - ip < length)
            damaged("truncated command");
        const Command command = decodeCommand(in + ip);
        ip += length;
        if (command.plain > size - ip)
            damaged("literals run past the end of the stream");
        if (command.plain > declared - op)
            damaged("literals run past the declared size");
        ip += command.plain;
        op += command.plain;
        if (command.copy > 0) {
            if (command.distance > op)
                damaged("back-reference before the start of the output");
            if (command.copy > declared - op)
                damaged("copy runs past the declared size");
            op += command.copy;
        }
        if (command.stop)
            break;
    }
    if (op != declared)
        damaged("output shorter than the declared size");
}

} // namespace platform::refpack
