#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "core/package/binary_support.hpp"
#include "core/package/refpack_compressor.hpp"
#include "demo/expansion_bombs.hpp"
#include "platform/error_trap.hpp"
#include "platform/resource_stream.hpp"
#include "platform/support_library.hpp"
#include "tests/support/damaged_streams.hpp"

namespace {
using core::package::compressResource;

/// The whole expansion read through the stream in uneven pieces, every
/// third one skipped and filled in from a second stream.
std::string streamed(const std::string& stored)
{
    platform::ResourceStream stream(stored), second(stored);
    std::string out;
    for (std::size_t piece = 1; !stream.atEnd(); piece = piece * 7 % 1031 + 1) {
        if (piece % 3 == 0) {
            const std::uint64_t skipped = stream.skip(piece);
            second.skip(out.size() - second.position());
            second.read(static_cast<std::size_t>(skipped), out);
        } else {
            stream.read(piece, out);
        }
    }
    EXPECT_EQ(out.size(), stream.size());
    return out;
}

/// Both decoders: the whole expansion, checked against the streamed one.
std::string decompress(const std::string& stored)
{
    std::string whole;
    try {
        whole = Decompress(stored, static_cast<std::int32_t>(stored.size()));
    } catch (const platform::RunError&) {
        if (stored.size() >= 6 && stored.compare(4, 2, "\x10\xFB") == 0) {  // otherwise a stream passes it through
            EXPECT_THROW(streamed(stored), platform::RunError);
        }
        throw;
    }
    EXPECT_EQ(streamed(stored), whole);
    return whole;
}

/// A stored resource around a hand-written command stream.
std::string storedStream(std::uint32_t rawSize, const std::string& commands)
{
    std::string stored = gfstrLongToBytes(static_cast<std::int32_t>(9 + commands.size()));
    stored += "\x10\xFB";
    stored += static_cast<char>(rawSize >> 16);
    stored += static_cast<char>((rawSize >> 8) & 0xFF);
    stored += static_cast<char>(rawSize & 0xFF);
    return stored + commands;
}

std::string randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

/// Float32 positions, normals and uvs of a tessellated sphere.
std::string vertexArrays(std::size_t vertices)
{
    std::string s;
    auto put = [&s](float f) {
        char b[4];
        std::memcpy(b, &f, 4);
        s.append(b, 4);
    };
    for (std::size_t i = 0; i < vertices; ++i) {
        const float u = static_cast<float>(i % 64) / 64.0f, v = static_cast<float>(i / 64 % 64) / 64.0f;
        put(std::cos(u * 6.28f) * std::sin(v * 3.14f));
        put(std::cos(v * 3.14f));
        put(0.0f);
        put(u);
        put(v);
    }
    return s;
}
} // namespace

TEST(RefPack, roundTripsAndStoresItsOwnSize)
{
    struct Case {
        const char* name;
        std::string raw;
        bool shrinks;
    };
    const std::string phrase = "the maid and the police officer ";
    std::string farRepeat = randomBytes(20000, 1);
    farRepeat += farRepeat;  // matches 20000 bytes back: only the 4-byte command reaches
    const std::string reach = randomBytes(131072, 3);
    const std::string farthest = randomBytes(20000, 4) + reach + reach;  // the farthest reach, across a streamed window's end
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"three bytes", "abc", false},
        {"single byte run", std::string(5000, 'z'), true},
        {"phrase repeats", [&] { std::string s; for (int i = 0; i < 200; ++i) s += phrase; return s; }(), true},
        {"incompressible", randomBytes(3000, 7), false},
        {"far repeat", farRepeat, true},
        {"farthest repeat", farthest, false},
        {"vertex arrays", vertexArrays(4096), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = compressResource(c.raw);
        EXPECT_EQ(gflngBytesToLong(stored.substr(0, 4)), static_cast<std::int32_t>(stored.size()));
        EXPECT_EQ(stored.substr(4, 2), "\x10\xFB");
        EXPECT_EQ(decompress(stored), c.raw);
        if (c.shrinks) {
            EXPECT_LT(stored.size(), c.raw.size() * 2 / 3);
        }
    }
}

TEST(RefPack, decodesOverlappingCopiesAndStopLiterals)
{
    // E0: 4 literals "abcd"; 0x04 0x01: copy 4 from distance 2 ("cdcd");
    // FF: stop with 3 literals "xyz".
    const std::string stored = storedStream(11, std::string("\xE0" "abcd" "\x04\x01" "\xFF" "xyz", 11));
    EXPECT_EQ(decompress(stored), "abcdcdcdxyz");
}

TEST(RefPack, repeatsShortPeriodsInLongAndShortCopies)
{
    // 8 literals of a pattern with period p, then 4-byte copy commands at
    // distance p, then a stop: the output is the pattern repeated.
    for (unsigned period = 1; period <= 7; ++period) {
        for (unsigned copy : {13u, 1000u, 1028u}) {
            SCOPED_TRACE("period " + std::to_string(period) + ", copy " + std::to_string(copy));
            std::string expected;
            for (unsigned i = 0; i < 8 + 2 * copy; ++i)
                expected += static_cast<char>('a' + i % period);
            const unsigned extra = copy - 5;  // 10 bits: two in the first byte, eight in the last
            std::string copyCommand(1, static_cast<char>(0xC0 | ((extra >> 8) << 2)));
            copyCommand += '\0';
            copyCommand += static_cast<char>(period - 1);
            copyCommand += static_cast<char>(extra & 0xFF);
            // Two copies: the first lies far from the end of the output, the second reaches it.
            const std::string commands = "\xE1" + expected.substr(0, 8) + copyCommand + copyCommand + "\xFC";
            EXPECT_EQ(decompress(storedStream(8 + 2 * copy, commands)), expected);
        }
    }
}

TEST(RefPack, refusesDamagedStreams)
{
    struct Case {
        const char* name;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"no signature", std::string("\x0c\0\0\0\xFB\x10\0\0\x01\xFD" "a", 11)},
        {"shorter than its header", std::string("\x06\0\0\0\x10\xFB", 6)},
        {"copy before the start", storedStream(7, std::string("\xE0" "abcd" "\x00\x04" "\xFC", 8))},
        {"copy past the declared size", storedStream(5, std::string("\xE0" "abcd" "\x00\x00" "\xFC", 8))},
        {"literals past the declared size", storedStream(3, std::string("\xE0" "abcd" "\xFC", 6))},
        {"output left short", storedStream(9, std::string("\xE0" "abcd" "\xFC", 6))},
        {"no stop code", storedStream(4, std::string("\xE0" "abcd", 5))},
        {"literals past the stream", storedStream(8, std::string("\xE4" "abcd", 5))},
        {"impossible expansion", storedStream(0xFFFFFF, std::string("\xFC", 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(decompress(c.stored), platform::RunError);
    }
}

TEST(RefPack, everyTruncationOfAValidStreamIsRefused)
{
    std::string raw;
    for (int i = 0; i < 300; ++i)
        raw += "vertex " + std::to_string(i % 17) + ";";
    const std::string stored = compressResource(raw);
    for (std::size_t cut = 0; cut < stored.size(); ++cut) {
        const std::string part = stored.substr(0, cut);
        EXPECT_THROW(decompress(part), platform::RunError) << cut;
    }
    // The length argument bounds the read even when the buffer is longer.
    EXPECT_THROW(Decompress(stored, static_cast<std::int32_t>(stored.size() - 1)), platform::RunError);
}

namespace {
/// The message a reading throws, or "" when it runs through.
template <class F>
std::string refusal(F&& read)
{
    try {
        read();
    } catch (const platform::refpack::DamagedStream& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(RefPack, aDamagedStreamGetsTheWholeExpansionsVerdictFromEveryStreamedReader)
{
    // A header-like start, then long runs and repeats, so the stream holds
    // copies of every length up to its end.
    std::string raw = "TXTR header " + randomBytes(200, 5);
    for (int i = 0; raw.size() < 60000; ++i)
        raw += std::string(static_cast<std::size_t>(100 + i % 700), static_cast<char>(i)) + randomBytes(40, i);
    const std::string stored = compressResource(raw);
    for (const test_support::DamagedStreamCase& c : test_support::damagedStreams(stored)) {
        SCOPED_TRACE(c.name);
        const std::string whole = refusal([&] { Decompress(c.stored, static_cast<std::int32_t>(c.stored.size())); });
        ASSERT_NE(whole, "");
        // However little a streamed reader takes, it refuses as the whole does.
        EXPECT_EQ(refusal([&] { platform::ResourceStream(c.stored); }), whole);
        EXPECT_EQ(refusal([&] { platform::expandedRange(c.stored, 0, 4); }), whole);
        EXPECT_EQ(refusal([&] { streamed(c.stored); }), whole);
        // A reader of a few fields judges only what it reads.
        const std::string head = refusal([&] {
            platform::ResourceStream fields(c.stored, platform::ResourceStream::Verdict::AsFarAsRead);
            std::string out;
            fields.read(12, out);
            EXPECT_EQ(out, raw.substr(0, 12));
        });
        EXPECT_EQ(head, c.headReads ? "" : whole);
    }
}

TEST(RefPack, aStreamReadsPastSixteenMegabytesInItsWindowAlone)
{
    // 16 MB of one byte repeated, stored in about 65 KB, with a tail.
    const std::size_t size = 0xFFFFF0;
    const std::string stored = demo::expansionBomb("head", size, "tail");
    platform::ResourceStream stream(stored);
    std::string out;
    EXPECT_EQ(stream.read(4, out), 4u);
    EXPECT_EQ(stream.skip(size - 8), size - 8);
    EXPECT_EQ(stream.read(100, out), 4u);
    EXPECT_EQ(out, "headtail");
    EXPECT_TRUE(stream.atEnd());

    // Uncompressed data passes through.
    platform::ResourceStream plain("plain bytes");
    out.clear();
    plain.skip(6);
    plain.read(50, out);
    EXPECT_EQ(out, "bytes");
}

TEST(SupportLibrary, rawToBmpKeepsBlueGreenRedInPixelOrder)
{
    const std::string pixels("\x01\x02\x03\xFF\x0A\x0B\x0C\x80\x55", 9);  // two pixels and a stray byte
    EXPECT_EQ(RAWtoBMP(pixels, 9), std::string("\x01\x02\x03\x0A\x0B\x0C", 6));
    EXPECT_GE(GetDLLversion(), 1.31);
}
