/*
 * Builds damaged copies of a compressed sound resource. It rewrites the declared size held in
 * bytes 6 to 8, cuts the stream inside a copy command, or makes a copy reach before the output
 * start. commandsOf walks the stream from kStreamStart, using the refpack command decoder to find
 * each command's offset. The two structural damages use that walk. damagedStreams gathers all the
 * damaged forms, each with a flag saying whether the first kSoundHead expanded bytes still come
 * out.
 */
#include "tests/support/damaged_streams.hpp"

#include <gtest/gtest.h>

#include "platform/refpack_commands.hpp"

namespace test_support {
namespace {
constexpr std::size_t kSoundHead = 256;

std::size_t declaredSize(const std::string& stored)
{
    // The size is read as a big-endian 24-bit number. For example, bytes 00 07 D0 give 2000.
    return static_cast<std::size_t>(static_cast<unsigned char>(stored[6])) << 16 |
           static_cast<std::size_t>(static_cast<unsigned char>(stored[7])) << 8 |
           static_cast<unsigned char>(stored[8]);
}

std::string withDeclaredSize(std::string stored, std::size_t size)
{
    // The new size is written back big-endian into the same three bytes, and anything above 24
    // bits is dropped.
    stored[6] = static_cast<char>(size >> 16);
    stored[7] = static_cast<char>((size >> 8) & 0xFF);
    stored[8] = static_cast<char>(size & 0xFF);
    return stored;
}

/// Where each command of a sound stream starts, with what it does.
std::vector<std::pair<std::size_t, platform::refpack::Command>> commandsOf(const std::string& stored)
{
    const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
    std::vector<std::pair<std::size_t, platform::refpack::Command>> commands;
    for (std::size_t ip = platform::refpack::kStreamStart; ip < stored.size();) {
        const platform::refpack::Command c = platform::refpack::decodeCommand(in + ip);
        commands.push_back({ip, c});
        // Each step skips the command bytes and then its literal bytes. The walk stops at a stop
        // command or at the end of the data.
        ip += platform::refpack::commandLength(in[ip]) + c.plain;
        if (c.stop)
            break;
    }
    return commands;
}

/// The first copy that starts past the first kSoundHead expanded bytes,
/// made to reach back as far as its kind of command can: before the start.
std::string firstCopyFarBack(std::string stored)
{
    std::size_t op = 0;
    for (const auto& [at, c] : commandsOf(stored)) {
        const auto b0 = static_cast<unsigned char>(stored[at]);
        const std::size_t length = platform::refpack::commandLength(b0);
        // The reach limit depends on the command's length: 1024 for two-byte commands, 16384 for
        // three-byte and 131072 for longer.
        const std::size_t reach = length == 2 ? 1024 : length == 3 ? 16384 : 131072;
        op += c.plain;
        // op is the output position where this command's copy begins, after its literals. The copy
        // is chosen only when it starts at or after 256 and below its reach, so a maximal back
        // distance lands before output byte zero.
        if (c.copy > 0 && op >= kSoundHead && op < reach) {
            switch (length) {
            // Each case turns on the bits that, for that command length, make the copy reach as
            // far back as it can.
            case 2: stored[at] = static_cast<char>(b0 | 0x60), stored[at + 1] = '\xFF'; break;
            case 3: stored[at + 1] = static_cast<char>(stored[at + 1] | 0x3F), stored[at + 2] = '\xFF'; break;
            default: stored[at] = static_cast<char>(b0 | 0x10), stored[at + 1] = stored[at + 2] = '\xFF'; break;
            }
            return stored;
        }
        op += c.copy;
    }
    ADD_FAILURE() << "the stream holds no copy to send before the start";
    return stored;
}

/// The stream cut after the first byte of its last copy command that has more.
std::string cutInsideLastCopy(const std::string& stored)
{
    std::size_t last = 0;
    // Only copies whose command is longer than one byte are kept, so that cutting after the first
    // byte leaves the command unfinished.
    for (const auto& [at, c] : commandsOf(stored))
        if (c.copy > 0 && platform::refpack::commandLength(static_cast<unsigned char>(stored[at])) > 1)
            last = at;
    EXPECT_NE(last, 0u) << "the stream holds no copy command to cut";
    // The kept prefix ends with that command's first byte.
    return stored.substr(0, last + 1);
}
} // namespace

std::vector<DamagedStreamCase> damagedStreams(const std::string& stored)
{
    const std::size_t size = declaredSize(stored);
    // The "thousand less" and "half" cases rely on the documented minimum of 2000 expanded bytes:
    // size - 1000 cannot wrap, and half is still at least 256, so the head still reads. Only
    // "declared zero" expects the head to fail.
    return {
        {"declared one more", withDeclaredSize(stored, size + 1), true},
        {"declared one less", withDeclaredSize(stored, size - 1), true},
        {"declared a thousand less", withDeclaredSize(stored, size - 1000), true},
        {"declared half", withDeclaredSize(stored, size / 2), true},
        {"declared zero", withDeclaredSize(stored, 0), false},
        {"ends inside a copy command", cutInsideLastCopy(stored), true},
        {"copies from before the start", firstCopyFarBack(stored), true},
    };
}

} // namespace test_support
