#pragma once
// Texture resource and image export (DDS and 24-bit bitmap files).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/resources/rgba_image.hpp"

struct TextureImage {
    unsigned char Kind = 0;
    std::int32_t Size = 0;
    std::string Data;
    std::string Name;
};

struct TextureBlock {
    std::int32_t Version = 0;
    std::string ResourceName;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Format = 0;
    std::int32_t MipmapCount = 0;
    std::int32_t TextureCount = 0;
    std::vector<TextureImage> Images;
};

/// Shows "TXTR version not 9!" through the message service for other versions.
void gsReadRCOLTXTR(const std::string& blocks, TextureBlock& texture);
void gsWriteDDSFile(const std::string& path, const std::string& imageData, std::int32_t compressionType,
                    std::int32_t height, std::int32_t width);
void gsWriteBMPfile(const std::string& imageData, std::int32_t height, std::int32_t width,
                    const std::string& path);

namespace core::resources {
/// The title under which a reader that refuses a texture's damaged stream
/// shows the expansion's message.
inline constexpr const char* kDamagedTextureTitle = "Damaged Texture";

// Format codes of the game's image data (TextureBlock::Format) that have a preview.
inline constexpr std::int32_t kTextureRaw32 = 1;
inline constexpr std::int32_t kTextureDxt1 = 4;
inline constexpr std::int32_t kTextureDxt3 = 5;
inline constexpr std::int32_t kTextureDxt5 = 8;

/// The image a preview exports: the largest inline image (Kind 0) of the
/// group, with the width and height of its mipmap level.
struct PreviewImage {
    const TextureImage* image = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
PreviewImage previewImage(const TextureBlock& texture);
/// The width and height of the mipmap level that the chosen-th of
/// imageCount image records shows, have bytes long.
void previewLevelSize(const TextureBlock& texture, std::size_t imageCount, std::size_t chosen, std::uint64_t have,
                      std::int32_t& width, std::int32_t& height);

/// Writes a 24-bit bitmap of the first previewable texture among the given
/// TXTR resources as stored (compressed or not) at bmpPath, using ddsPath as
/// the DDS step for DXT formats. Returns true when the bitmap was written.
/// A texture reached on the way whose compressed stream is damaged ends the
/// search with platform::refpack::DamagedStream (the whole expansion's
/// message), as the whole expansion of it would.
bool exportTexturePreview(const std::vector<std::string>& textureBodies, const std::string& ddsPath,
                          const std::string& bmpPath);
/// The same over count textures whose stored resources body(k) gives on
/// demand. Each is expanded only as far as its images are walked, and only
/// the image shown is kept, so memory and time follow that image, not the
/// number or the size of the textures passed over.
bool exportTexturePreview(std::size_t count, const std::function<std::string(std::size_t)>& body,
                          const std::string& ddsPath, const std::string& bmpPath);
/// The same texture as exportTexturePreview picks, decoded into image
/// instead of written as a bitmap; false (image untouched) when none of the
/// textures has a usable image.
bool decodeTexturePreview(std::size_t count, const std::function<std::string(std::size_t)>& body, RgbaImage& image);
}
