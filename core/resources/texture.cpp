/*
 * Turns a TXTR block held as bytes into a TextureBlock. The shared texture fields come first, and
 * a version other than 9 ends the read after a message. Then each of TextureCount groups lists
 * inline or named image records, followed by 8 skipped bytes. glngErrLocation marks the running
 * stage for guardedVoid's error report.
 */
#include "core/resources/texture.hpp"

#include "core/resources/byte_cursor.hpp"
#include "core/resources/rcol_reading.hpp"
#include "core/resources/resource_messages.hpp"
#include "platform/error_trap.hpp"

void gsReadRCOLTXTR(const std::string& blocks, TextureBlock& texture)
{
    using core::resources::ByteCursor;
    platform::guardedVoid("modSimsPackage", "gsReadRCOLTXTR", [&] {
        glngErrLocation = 1000;
        ByteCursor in(blocks);
        core::resources::readTextureFields(in, 0, texture);
        if (texture.Version != 9) {
            core::resources::showFormatMessage("TXTR version not 9!");
            return;
        }
        in.shortString();  // file name, not kept

        glngErrLocation = 3000;
        // Both loops also stop at the end of the input, so counts larger than the data do not read
        // past it. A negative record count reads no records.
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
