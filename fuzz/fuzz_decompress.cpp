// Feeds arbitrary bytes to the RefPack decoders, with and without a valid
// signature in front; they may only return or throw RunError, and the
// streaming decoder must give exactly what the whole expansion gives.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error_trap.hpp"
#include "platform/resource_stream.hpp"
#include "platform/support_library.hpp"

namespace {
/// The expansion through the stream, in pieces of 1 to 97 bytes, every
/// other piece skipped; nothing when it throws.
bool streamed(const std::string& input, std::string& kept, std::uint64_t& total)
{
    try {
        platform::ResourceStream stream(input);
        for (std::size_t piece = 1; !stream.atEnd(); piece = piece * 31 % 97 + 1)
            total += piece % 2 ? stream.read(piece, kept) : stream.skip(piece);
        return true;
    } catch (const platform::RunError&) {
        return false;
    }
}

/// The same bytes of a whole expansion as streamed() keeps.
std::string keptOf(const std::string& whole)
{
    std::string kept;
    std::size_t at = 0;
    for (std::size_t piece = 1; at < whole.size(); piece = piece * 31 % 97 + 1) {
        if (piece % 2)
            kept += whole.substr(at, piece);
        at += piece;
    }
    return kept;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    for (const std::string& input : {raw, std::string("\0\0\0\0\x10\xFB", 6) + raw}) {
        const bool compressed = input.size() >= 6 && input.compare(4, 2, "\x10\xFB") == 0;
        std::string whole;
        bool expanded = true;
        try {
            whole = compressed ? Decompress(input, static_cast<std::int32_t>(input.size())) : input;
        } catch (const platform::RunError&) {
            expanded = false;
        }
        std::string kept;
        std::uint64_t total = 0;
        // A stream may end well on a stream the whole expansion refuses only
        // by never reaching the damage: it reads to the end, so never.
        if (streamed(input, kept, total) != expanded || (expanded && (total != whole.size() || kept != keptOf(whole))))
            std::abort();
    }
    return 0;
}
