// Feeds arbitrary bytes to the RefPack decoders, with and without a valid
// signature in front, and compressed by our own compressor with its declared
// size then set wrong; they may only return or throw RunError. The streaming
// decoder must give exactly what the whole expansion gives, and refuse what
// it refuses with the same message however little of the stream is read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/package/refpack_compressor.hpp"
#include "platform/error_trap.hpp"
#include "platform/resource_stream.hpp"
#include "platform/support_library.hpp"

namespace {
/// The expansion through the stream, in pieces of 1 to 97 bytes, every
/// other piece skipped; the refusal's message when it throws.
std::string streamed(const std::string& input, std::string& kept, std::uint64_t& total)
{
    try {
        platform::ResourceStream stream(input);
        for (std::size_t piece = 1; !stream.atEnd(); piece = piece * 31 % 97 + 1)
            total += piece % 2 ? stream.read(piece, kept) : stream.skip(piece);
        return "";
    } catch (const platform::RunError& e) {
        return e.what();
    }
}

/// What a reader that takes only the first byte meets: the refusal's message.
std::string firstByteOnly(const std::string& input)
{
    try {
        platform::expandedRange(input, 0, 1);
        return "";
    } catch (const platform::RunError& e) {
        return e.what();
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

bool isCompressed(const std::string& input) { return input.size() >= 6 && input.compare(4, 2, "\x10\xFB") == 0; }

/// Checks the two decoders against each other on input; true when the whole
/// expansion took it.
bool sameVerdict(const std::string& input)
{
    const bool compressed = isCompressed(input);
    std::string whole, refusal;
    try {
        whole = compressed ? Decompress(input, static_cast<std::int32_t>(input.size())) : input;
    } catch (const platform::RunError& e) {
        refusal = e.what();
    }
    std::string kept;
    std::uint64_t total = 0;
    if (streamed(input, kept, total) != refusal || firstByteOnly(input) != refusal)
        std::abort();
    if (refusal.empty() && (total != whole.size() || kept != keptOf(whole)))
        std::abort();
    return refusal.empty();
}

std::string withDeclaredSize(std::string stored, std::size_t size)
{
    stored[6] = static_cast<char>(size >> 16);
    stored[7] = static_cast<char>((size >> 8) & 0xFF);
    stored[8] = static_cast<char>(size & 0xFF);
    return stored;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    sameVerdict(raw);
    sameVerdict(std::string("\0\0\0\0\x10\xFB", 6) + raw);

    // A sound stream of the input, then the same stream declaring another size.
    if (raw.size() > 0xFFFFFF)
        return 0;
    const std::string stored = core::package::compressResource(raw);
    if (!sameVerdict(stored))
        std::abort();
    const std::size_t length = raw.size();
    for (const std::size_t declared : {length + 1, length - 1, length - 1000, length / 2, std::size_t{0}}) {
        if (declared == length || declared > 0xFFFFFF)  // a size no header holds: -1 and -1000 of short inputs
            continue;
        if (sameVerdict(withDeclaredSize(stored, declared)))
            std::abort();  // a wrong size never expands
    }
    return 0;
}
