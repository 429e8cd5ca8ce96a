#pragma once
// The reads of a scenegraph container's header and of a texture's fields
// before its images, over either cursor: a ByteCursor over the whole
// expanded body, or a StreamCursor that expands only as far as it reads.
#include <cstdint>
#include <string>

#include "core/resources/byte_cursor.hpp"
#include "core/resources/scenegraph.hpp"
#include "core/resources/texture.hpp"

namespace core::resources {

inline constexpr std::int32_t kRcolVersionMark = -65535;  // 01 00 FF FF: links carry a resource identifier

/// The header up to the first block; the cursor is left there.
template <class Cursor>
void readRcolHeaderFields(Cursor& in, RcolHeader& header)
{
    header = RcolHeader{};
    header.VersionMark = in.long32();
    const bool withResourceIds = header.VersionMark == kRcolVersionMark;
    header.LinkCount = withResourceIds ? in.long32() : header.VersionMark;

    glngErrLocation = 2000;
    // Counts are never trusted past the data: a link or block type that
    // would start beyond the end is not read (it would be all empty).
    for (std::int64_t i = 0; i < header.LinkCount && !in.atEnd(); ++i) {
        ResourceKey link;
        link.GroupID = in.bytes(4);
        link.InstanceID = in.bytes(4);
        if (withResourceIds)
            link.ResourceID = in.bytes(4);
        link.TypeID = in.bytes(4);
        header.Links.push_back(std::move(link));
    }
    header.LinkCount = listCount(header.Links);

    glngErrLocation = 3000;
    header.BlockCount = in.long32();
    for (std::int64_t j = 0; j < header.BlockCount && !in.atEnd(); ++j)
        header.BlockTypes.push_back(in.bytes(4));
    header.BlockCount = listCount(header.BlockTypes);
}

/// The name is a short string, except that a second byte of 01 marks a
/// two-byte length for names of 128 to 255 bytes (length in the first byte).
template <class Cursor>
std::string readTextureName(Cursor& in)
{
    const unsigned char first = in.byte();
    if (in.peek() == 1)
        in.skip(1);
    return in.bytes(first);
}

/// A texture block's fields before its images, from the block's start at
/// blockStart; the cursor is left after the counts (at the file name).
template <class Cursor>
void readTextureFields(Cursor& in, std::uint64_t blockStart, TextureBlock& texture)
{
    texture = TextureBlock{};
    in.seek(blockStart + 15);
    texture.Version = in.long32();
    in.seek(blockStart + 39);
    texture.ResourceName = readTextureName(in);

    glngErrLocation = 2000;
    texture.Width = in.long32();
    texture.Height = in.long32();
    texture.Format = in.long32();
    texture.MipmapCount = in.long32();
    in.skip(4);
    texture.TextureCount = in.long32();
    in.skip(4);
}

} // namespace core::resources
