#pragma once
// Reading a texture straight from its stored resource, compressed or not,
// expanding only as far as the read goes and keeping no image it passes: a
// texture of 16 MB costs a preview or a resolution what its fields and the
// one image shown cost, not 16 MB of memory and several copies.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/resources/texture.hpp"

namespace core::resources {

/// The texture's fields before its images (Images stays empty). Shows
/// "TXTR version not 9!" as gsReadRCOLTXTR does. Only the fields are
/// expanded and judged: a stream damaged past them reads as a sound one, and
/// damage inside them gives the fields before it. Any other failure goes to
/// the error report and gives an empty block.
TextureBlock readTextureHead(std::string_view stored);

/// Where the image a preview shows (see previewImage) lies in the
/// expanded texture, with the size of its mipmap level.
struct PreviewImagePlace {
    std::int32_t format = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t offset = 0;  // in the expanded body
    std::uint64_t length = 0;  // bytes of the image that exist
};
/// Walks the texture's images without keeping them; false when it has no
/// inline image (or an unreadable resource, which goes to the error
/// report). A damaged compressed stream, wherever the damage lies, throws
/// platform::refpack::DamagedStream with the whole expansion's message.
bool findPreviewImage(std::string_view stored, PreviewImagePlace& place);

/// count bytes of the expanded texture from offset (fewer at its end). A
/// damaged stream throws as findPreviewImage does.
std::string textureBytes(std::string_view stored, std::uint64_t offset, std::size_t count);

} // namespace core::resources
