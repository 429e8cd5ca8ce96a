#include "core/resources/texture_stream.hpp"

#include <algorithm>
#include <optional>

#include "core/resources/rcol_reading.hpp"
#include "core/resources/resource_messages.hpp"
#include "core/resources/stream_cursor.hpp"
#include "platform/error_trap.hpp"

namespace core::resources {
namespace {
constexpr const char* kModule = "modSimsPackage";

/// Reads the container header and the texture's fields; false (after the
/// message) for a texture of another version, whose images are not read.
bool readFields(StreamCursor& in, TextureBlock& texture)
{
    RcolHeader header;
    readRcolHeaderFields(in, header);
    readTextureFields(in, in.position(), texture);
    if (texture.Version != 9) {
        showFormatMessage("TXTR version not 9!");
        return false;
    }
    return true;
}

/// As platform::guarded, except that a damaged stream is no unexpected
/// failure: it goes on to the caller, which refuses the texture with the
/// message the whole expansion gives it.
template <class T, class F>
T guardedExceptDamage(const char* procedure, T fallback, F&& body)
{
    std::optional<platform::refpack::DamagedStream> damage;
    T result = platform::guarded(kModule, procedure, fallback, [&]() -> T {
        try {
            return body();
        } catch (const platform::refpack::DamagedStream& e) {
            damage = e;
            return fallback;
        }
    });
    if (damage)
        throw *damage;
    return result;
}

/// The image records of one group: how many, and the largest inline one
/// (the last of equals), as previewImage picks it.
struct GroupImages {
    std::size_t count = 0;
    bool found = false;
    std::size_t chosen = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};
} // namespace

TextureBlock readTextureHead(std::string_view stored)
{
    return platform::guarded(kModule, "readTextureHead", TextureBlock{}, [&] {
        glngErrLocation = 1000;
        TextureBlock texture;
        try {
            // Damage past the fields is not read, so it does not count; damage
            // inside them leaves what was read before it, as a texture cut
            // short there would.
            StreamCursor in(stored, platform::ResourceStream::Verdict::AsFarAsRead);
            readFields(in, texture);
        } catch (const platform::refpack::DamagedStream&) {
        }
        return texture;
    });
}

bool findPreviewImage(std::string_view stored, PreviewImagePlace& place)
{
    return guardedExceptDamage("findPreviewImage", false, [&] {
        glngErrLocation = 1000;
        StreamCursor in(stored);
        TextureBlock texture;
        if (!readFields(in, texture))
            return false;
        in.shortString();  // file name

        glngErrLocation = 3000;
        GroupImages last;
        for (std::int64_t g = 0; g < texture.TextureCount && !in.atEnd(); ++g) {
            const std::int32_t count = in.long32();
            GroupImages group;
            for (std::int64_t j = 0; j < count && !in.atEnd(); ++j, ++group.count) {
                if (in.byte() != 0) {
                    in.skip(in.byte());  // an image kept elsewhere, by name
                    continue;
                }
                const std::int32_t size = in.long32();
                if (size < 0)
                    platform::throwRunError(platform::kInvalidCall, "Invalid procedure call or argument");
                const std::uint64_t at = in.position();
                const std::uint64_t have = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), in.remaining());
                in.skip(static_cast<std::uint64_t>(size));
                if (have > 0 && (!group.found || have >= group.length))
                    group = {group.count, true, static_cast<std::size_t>(j), at, have};
            }
            if (group.count > 0)  // the images are those of the last group that has any
                last = group;
            in.skip(8);
        }
        if (!last.found)
            return false;
        place.format = texture.Format;
        place.offset = last.offset;
        place.length = last.length;
        previewLevelSize(texture, last.count, last.chosen, last.length, place.width, place.height);
        return true;
    });
}

std::string textureBytes(std::string_view stored, std::uint64_t offset, std::size_t count)
{
    return guardedExceptDamage("textureBytes", std::string{},
                               [&] { return platform::expandedRange(stored, offset, count); });
}

} // namespace core::resources
