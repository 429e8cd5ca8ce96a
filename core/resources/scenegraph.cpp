#include "core/resources/scenegraph.hpp"

#include "core/package/identifiers.hpp"
#include "core/resources/byte_cursor.hpp"
#include "core/resources/resource_messages.hpp"
#include "platform/error_trap.hpp"

namespace {
constexpr const char* kModule = "modSimsPackage";
constexpr std::int32_t kVersionMark = -65535;  // 01 00 FF FF: links carry a resource identifier
}

void gsReadRCOLHeader(const std::string& data, RcolHeader& header)
{
    using core::resources::ByteCursor;
    platform::guardedVoid(kModule, "gsReadRCOLHeader", [&] {
        glngErrLocation = 1000;
        header = RcolHeader{};
        ByteCursor in(data);
        header.VersionMark = in.long32();
        const bool withResourceIds = header.VersionMark == kVersionMark;
        header.LinkCount = withResourceIds ? in.long32() : header.VersionMark;

        glngErrLocation = 2000;
        const std::uint64_t linkBytes = withResourceIds ? 16 : 12;
        const auto links = core::resources::recordsThatFit(header.LinkCount, in, linkBytes);
        for (std::int64_t i = 0; i < links; ++i) {
            ResourceKey link;
            link.GroupID = in.bytes(4);
            link.InstanceID = in.bytes(4);
            if (withResourceIds)
                link.ResourceID = in.bytes(4);
            link.TypeID = in.bytes(4);
            header.Links.push_back(std::move(link));
        }
        // A count larger than the data holds: the missing links are all past the end.
        if (header.LinkCount > links)
            in.skip(static_cast<std::uint64_t>(header.LinkCount - links) * linkBytes);

        glngErrLocation = 3000;
        header.BlockCount = in.long32();
        const auto types = core::resources::recordsThatFit(header.BlockCount, in, 4);
        for (std::int64_t j = 0; j < types; ++j)
            header.BlockTypes.push_back(in.bytes(4));
        if (header.BlockCount > types)
            in.skip(static_cast<std::uint64_t>(header.BlockCount - types) * 4);
        header.Blocks = in.bytes(data.size());
    });
}

void gsReadRCOLSHPE(const std::string& blocks, ShapeBlock& shape)
{
    using core::resources::ByteCursor;
    using core::resources::recordsThatFit;
    platform::guardedVoid(kModule, "gsReadRCOLSHPE", [&] {
        glngErrLocation = 1000;
        shape = ShapeBlock{};
        ByteCursor in(blocks, 11);
        shape.Version = in.long32();
        if (shape.Version != 8) {
            core::resources::showFormatMessage("vesion not 8!");
            return;
        }
        in.seek(35);
        shape.ResourceName = in.shortString();
        in.skip(43);
        shape.GraphVersion = in.long32();
        shape.ExtensionCount = in.long32();
        for (std::int64_t i = 0, n = recordsThatFit(shape.ExtensionCount, in, 6); i < n; ++i) {
            ShapeExtension extension;
            extension.Flag1 = in.byte();
            extension.Flag2 = in.byte();
            extension.Value = in.long32();
            shape.Extensions.push_back(extension);
        }
        if (shape.ExtensionCount > static_cast<std::int64_t>(shape.Extensions.size()))
            in.skip(static_cast<std::uint64_t>(shape.ExtensionCount - shape.Extensions.size()) * 6);
        if (shape.GraphVersion == 4)
            shape.GraphName = in.shortString();
        shape.LodCount = in.long32();
        for (std::int64_t i = 0, n = recordsThatFit(shape.LodCount, in, 4); i < n; ++i)
            shape.Lods.push_back(in.long32());
        if (shape.LodCount > static_cast<std::int64_t>(shape.Lods.size()))
            in.skip(static_cast<std::uint64_t>(shape.LodCount - shape.Lods.size()) * 4);
        shape.ItemCount = in.long32();
        for (std::int64_t i = 0, n = recordsThatFit(shape.ItemCount, in, 6); i < n; ++i) {
            ShapeItem item;
            item.Value = in.long32();
            item.Flag = in.byte();
            item.Name = in.shortString();
            shape.Items.push_back(std::move(item));
            if (in.atEnd())
                break;
        }
    });
}

void gsReadNMAP(const std::string& data, NameMap& nameMap)
{
    using core::resources::ByteCursor;
    platform::guardedVoid(kModule, "gsReadNMAP", [&] {
        glngErrLocation = 1000;
        nameMap = NameMap{};
        ByteCursor in(data);
        nameMap.EntryCount = in.long32();
        for (std::int64_t i = 0, n = core::resources::recordsThatFit(nameMap.EntryCount, in, 12); i < n; ++i) {
            NameMapEntry entry;
            entry.GroupID = in.bytes(4);
            entry.InstanceID = in.bytes(4);
            entry.Name = in.bytesOfLength(in.long32());
            nameMap.Entries.push_back(std::move(entry));
            if (in.atEnd())
                break;
        }
    });
}

bool gfblnFindSkinSHPE(const std::vector<IndexEntry>& index, const std::string& group, const std::string& instance,
                       const std::string& resource)
{
    return platform::guarded(kModule, "gfblnFindSkinSHPE", false, [&] {
        glngErrLocation = 1000;
        const std::string* refusing[] = {&gstrTypeBHAV, &gstrType3IDR, &gstrTypeOBJD, &gstrTypeBCON, &gstrTypeCTSS,
                                         &gstrTypeGZPS, &gstrTypeTTAB, &gstrTypeTTAs, &gstrTypeMMAT, &gstrTypeTXTR};
        for (const IndexEntry& entry : index) {
            for (const std::string* type : refusing)
                if (entry.TypeID == *type)
                    return false;
            if (entry.TypeID == gstrTypeSHPE && entry.ResourceID == resource && entry.InstanceID == instance &&
                entry.GroupID == group)
                return true;
        }
        return false;
    });
}
