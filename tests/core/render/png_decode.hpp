/*
 * Decodes the PNG bytes the renderer writes back into an RgbaImage so that tests can compare
 * pixels. It walks the chunks after the signature, takes the size from IHDR and joins every IDAT
 * payload. It inflates those with zlib and undoes the per-row filters. Anything outside 8-bit RGBA
 * with filters 0 and 1 gives nullopt rather than a wrong picture.
 */
#pragma once
// Reads back the PNG files the renderer writes (8-bit RGBA, row filters 0
// and 1), for checking pictures in tests.
#include <zlib.h>

#include <optional>
#include <string>

#include "core/resources/rgba_image.hpp"

namespace render_test {

// Reads four bytes most significant first, as PNG stores its lengths and sizes.
inline std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

/// The picture, or nothing when the file is not such a PNG.
inline std::optional<core::resources::RgbaImage> decodePng(const std::string& png)
{
    if (png.size() < 8 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0)
        return std::nullopt;
    core::resources::RgbaImage image;
    std::string packed;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence 12 bytes of
    // overhead. The CRC is not checked.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (at + 12 + length > png.size())
            return std::nullopt;
        if (type == "IHDR") {
            image.width = static_cast<int>(bigEndian(png, at + 8));
            image.height = static_cast<int>(bigEndian(png, at + 12));
            // A bit depth of 8 and colour type 6 mean 8-bit RGBA, the only form this decoder
            // handles.
            if (png[at + 16] != 8 || png[at + 17] != 6)
                return std::nullopt;
        } else if (type == "IDAT") {
            packed += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // Each row is one filter byte followed by width * 4 bytes; a 3 by 2 image needs 13 * 2 = 26
    // inflated bytes.
    std::string rows((rowBytes + 1) * static_cast<std::size_t>(image.height), '\0');
    uLongf size = rows.size();
    // The inflated data must fill the buffer exactly; a shorter stream is refused, not padded.
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK ||
        size != rows.size())
        return std::nullopt;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        const char filter = rows[y * (rowBytes + 1)];
        if (filter != 0 && filter != 1)
            return std::nullopt;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            auto value = static_cast<std::uint8_t>(rows[y * (rowBytes + 1) + 1 + i]);
            // Filter 1 adds the byte four places back, that is the same channel of the pixel to
            // the left, wrapping modulo 256. The first pixel of a row has no left neighbour and is
            // stored as is.
            if (filter == 1 && i >= 4)
                value = static_cast<std::uint8_t>(value + image.rgba[image.rgba.size() - 4]);
            image.rgba.push_back(value);
        }
    }
    return image;
}

} // namespace render_test
