// Choosing a texture's preview image and turning it into a bitmap file.
#include <cstdio>

#include "core/resources/resource_writers.hpp"
#include "core/resources/texture.hpp"
#include "core/resources/texture_stream.hpp"
#include "platform/dds_convert.hpp"

namespace core::resources {
namespace {
constexpr int kMaxLevels = 32;
constexpr std::int32_t kMaxDecodedSide = 4096;

std::int32_t levelSize(std::int32_t full, int level) { return full >> level > 0 ? full >> level : 1; }

/// Bytes one image of this format and size takes; 0 when the format is
/// not one we can preview.
std::uint64_t expectedBytes(std::int32_t format, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const std::uint64_t w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    const std::uint64_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (format) {
    case kTextureRaw32: return w * h * 4;
    case kTextureDxt1: return blocks * 8;
    case kTextureDxt3:
    case kTextureDxt5: return blocks * 16;
    default: return 0;
    }
}

/// DDS compression type (1 to 5) of a texture format, 0 for no DXT.
std::int32_t ddsCompressionType(std::int32_t format)
{
    switch (format) {
    case kTextureDxt1: return 1;
    case kTextureDxt3: return 3;
    case kTextureDxt5: return 5;
    default: return 0;
    }
}

bool fileExists(const std::string& path)
{
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}
} // namespace

void previewLevelSize(const TextureBlock& texture, std::size_t imageCount, std::size_t chosen, std::uint64_t have,
                      std::int32_t& width, std::int32_t& height)
{
    // Image records are stored smallest mipmap first, so the last record is
    // the full-size level; the chosen image's level follows from its place,
    // unless its size only fits another level (a texture written largest
    // first).
    const std::size_t fromTop = imageCount - 1 - chosen;
    int level = fromTop < kMaxLevels ? static_cast<int>(fromTop) : kMaxLevels - 1;
    if (expectedBytes(texture.Format, levelSize(texture.Width, level), levelSize(texture.Height, level)) != have) {
        for (int candidate = 0; candidate < kMaxLevels; ++candidate) {
            if (expectedBytes(texture.Format, levelSize(texture.Width, candidate),
                              levelSize(texture.Height, candidate)) == have) {
                level = candidate;
                break;
            }
        }
    }
    width = texture.Width > 0 ? levelSize(texture.Width, level) : texture.Width;
    height = texture.Height > 0 ? levelSize(texture.Height, level) : texture.Height;
}

PreviewImage previewImage(const TextureBlock& texture)
{
    // The largest inline image is exported.
    PreviewImage result;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < texture.Images.size(); ++i) {
        const TextureImage& image = texture.Images[i];
        if (image.Kind == 0 && !image.Data.empty() &&
            (!result.image || image.Data.size() >= result.image->Data.size())) {
            result.image = &image;
            chosen = i;
        }
    }
    if (result.image)
        previewLevelSize(texture, texture.Images.size(), chosen, result.image->Data.size(), result.width,
                         result.height);
    return result;
}

bool exportTexturePreview(const std::vector<std::string>& textureBodies, const std::string& ddsPath,
                          const std::string& bmpPath)
{
    return exportTexturePreview(
        textureBodies.size(), [&textureBodies](std::size_t k) { return textureBodies[k]; }, ddsPath, bmpPath);
}

namespace {
/// The image a preview shows of one texture body: format, size and exactly
/// the bytes that size takes; false when the texture has none usable.
struct PickedImage {
    std::int32_t format = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string data;
};

bool pickImage(const std::string& stored, PickedImage& picked)
{
    PreviewImagePlace place;
    if (!findPreviewImage(stored, place))
        return false;
    const std::uint64_t needed = expectedBytes(place.format, place.width, place.height);
    if (needed == 0 || place.length < needed)
        return false;
    std::string data = textureBytes(stored, place.offset, static_cast<std::size_t>(needed));
    if (data.size() != needed)
        return false;
    picked = {place.format, place.width, place.height, std::move(data)};
    return true;
}

/// Offers the usable image of each texture in turn until use accepts one.
bool firstAccepted(std::size_t count, const std::function<std::string(std::size_t)>& bodyOf,
                   const std::function<bool(const PickedImage&)>& use)
{
    for (std::size_t k = 0; k < count; ++k) {
        PickedImage picked;
        if (pickImage(bodyOf(k), picked) && use(picked))
            return true;
    }
    return false;
}
} // namespace

bool exportTexturePreview(std::size_t count, const std::function<std::string(std::size_t)>& bodyOf,
                          const std::string& ddsPath, const std::string& bmpPath)
{
    std::remove(bmpPath.c_str());
    return firstAccepted(count, bodyOf, [&](const PickedImage& picked) {
        if (picked.format == kTextureRaw32) {
            gsWriteBMPfile(picked.data, picked.height, picked.width, bmpPath);
        } else {
            std::remove(ddsPath.c_str());
            gsWriteDDSFile(ddsPath, picked.data, ddsCompressionType(picked.format), picked.height, picked.width);
            gsConvertDDStoBMP(nullptr, ddsPath, bmpPath);
        }
        return fileExists(bmpPath);
    });
}

bool decodeTexturePreview(std::size_t count, const std::function<std::string(std::size_t)>& bodyOf, RgbaImage& image)
{
    return firstAccepted(count, bodyOf, [&](const PickedImage& picked) {
        // A picture wider or higher than a mesh can show is sampled down as it
        // is decoded, so no shape of texture costs more than 64 MB of pixels.
        const std::int32_t stepX = (picked.width + kMaxDecodedSide - 1) / kMaxDecodedSide;
        const std::int32_t stepY = (picked.height + kMaxDecodedSide - 1) / kMaxDecodedSide;
        RgbaImage decoded{(picked.width + stepX - 1) / stepX, (picked.height + stepY - 1) / stepY, {}};
        if (picked.format == kTextureRaw32) {
            // Stored b, g, r, a per pixel, rows from the top.
            const auto w = static_cast<std::size_t>(picked.width), h = static_cast<std::size_t>(picked.height);
            decoded.rgba.reserve(static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4);
            for (std::size_t y = 0; y < h; y += static_cast<std::size_t>(stepY))
                for (std::size_t x = 0; x < w; x += static_cast<std::size_t>(stepX)) {
                    const char* p = picked.data.data() + (y * w + x) * 4;
                    for (const int channel : {2, 1, 0, 3})
                        decoded.rgba.push_back(static_cast<std::uint8_t>(p[channel]));
                }
        } else if (!platform::decodeDxtImageSampled(ddsCompressionType(picked.format), picked.width, picked.height,
                                                    picked.data, stepX, stepY, decoded.rgba)) {
            return false;
        }
        image = std::move(decoded);
        return true;
    });
}
} // namespace core::resources
