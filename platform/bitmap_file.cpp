#include "platform/bitmap_file.hpp"

#include <fstream>

#include "platform/error_trap.hpp"

namespace platform {
namespace {
void putLong(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void putShort(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}
} // namespace

void writeBitmap24(const std::string& path, std::int32_t width, std::int32_t height, const std::string& pixels)
{
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3)
        throwRunError(kInvalidCall, "Bitmap pixels do not match " + std::to_string(width) + " x " +
                                        std::to_string(height));
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * 3;
    const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
    const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
    if (imageSize + 54 > UINT32_MAX)
        throwRunError(kOverflow, "Overflow");

    std::string file;
    file.reserve(static_cast<std::size_t>(imageSize + 54));
    file += "BM";
    putLong(file, static_cast<std::uint32_t>(imageSize + 54));
    putShort(file, 0);
    putShort(file, 0);
    putLong(file, 54);
    putLong(file, 40);
    putLong(file, static_cast<std::uint32_t>(width));
    putLong(file, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    putShort(file, 1);
    putShort(file, 24);
    putLong(file, 0);
    putLong(file, static_cast<std::uint32_t>(imageSize));
    for (int i = 0; i < 4; ++i)
        putLong(file, 0);
    const std::string padding(static_cast<std::size_t>(stride - rowBytes), '\0');
    for (std::int64_t row = height - 1; row >= 0; --row) {
        file.append(pixels, static_cast<std::size_t>(static_cast<std::uint64_t>(row) * rowBytes),
                    static_cast<std::size_t>(rowBytes));
        file += padding;
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(file.data(), static_cast<std::streamsize>(file.size())))
        throwRunError(kPathFileAccess, "Path/File access error");
}
} // namespace platform
