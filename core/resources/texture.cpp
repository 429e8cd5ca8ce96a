#include "core/resources/texture.hpp"

#include "core/resources/byte_cursor.hpp"
#include "core/resources/resource_messages.hpp"
#include "platform/error_trap.hpp"

namespace {
// The name is a short string, except that a second byte of 01 marks a
// two-byte length for names of 128 to 255 bytes (length in the first byte).
std::string readTextureName(core::resources::ByteCursor& in)
{
    const unsigned char first = in.byte();
    core::resources::ByteCursor peek = in;
    if (peek.byte() == 1) {
        in.skip(1);
        return in.bytes(first);
    }
    return in.bytes(first);
}
} // namespace

void gsReadRCOLTXTR(const std::string& blocks, TextureBlock& texture)
{
    using core::resources::ByteCursor;
    platform::guardedVoid("modSimsPackage", "gsReadRCOLTXTR", [&] {
        glngErrLocation = 1000;
        texture = TextureBlock{};
        texture.Version = ByteCursor(blocks, 15).long32();
        ByteCursor in(blocks, 39);
        texture.ResourceName = readTextureName(in);

        glngErrLocation = 2000;
        texture.Width = in.long32();
        texture.Height = in.long32();
        texture.Format = in.long32();
        texture.MipmapCount = in.long32();
        in.skip(4);
        texture.TextureCount = in.long32();
        in.skip(4);
        if (texture.Version != 9) {
            core::resources::showFormatMessage("TXTR version not 9!");
            return;
        }
        in.shortString();  // file name, not kept

        glngErrLocation = 3000;
        for (std::int64_t g = 0; g < texture.TextureCount && !in.atEnd(); ++g) {
            const std::int32_t count = in.long32();
            std::vector<TextureImage> group;
            for (std::int64_t j = 0; j < count && !in.atEnd(); ++j) {
                TextureImage image;
                image.Kind = in.byte();
                if (image.Kind == 0) {
                    image.Size = in.long32();
                    image.Data = in.bytesOfLength(image.Size);
                } else {
                    image.Name = in.shortString();
                }
                group.push_back(std::move(image));
            }
            // Images holds the last group that had any records.
            if (!group.empty())
                texture.Images = std::move(group);
            in.skip(8);
        }
    });
}
