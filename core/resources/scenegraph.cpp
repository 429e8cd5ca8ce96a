/*
 * Reads the scenegraph container header, the shape block and the name map, and searches an index
 * for a skin shape. gsReadRCOLHeader reads the header fields through readRcolHeaderFields and
 * keeps everything after them as Blocks, the input gsReadRCOLSHPE expects. Every read goes through
 * a ByteCursor, and each stored count is replaced by the size of the list actually read. Public
 * readers run inside a platform guard, with glngErrLocation marking the step.
 */
#include "core/resources/scenegraph.hpp"

#include "core/package/identifiers.hpp"
#include "core/resources/byte_cursor.hpp"
#include "core/resources/rcol_reading.hpp"
#include "core/resources/resource_messages.hpp"
#include "platform/error_trap.hpp"

namespace {
using core::resources::ByteCursor;
using core::resources::listCount;

constexpr const char* kModule = "modSimsPackage";
}

void gsReadRCOLHeader(const std::string& data, RcolHeader& header)
{
    platform::guardedVoid(kModule, "gsReadRCOLHeader", [&] {
        glngErrLocation = 1000;
        ByteCursor in(data);
        core::resources::readRcolHeaderFields(in, header);
        // Asking for the whole data size takes whatever remains after the header.
        header.Blocks = in.bytes(data.size());
    });
}

void gsReadRCOLSHPE(const std::string& blocks, ShapeBlock& shape)
{
    platform::guardedVoid(kModule, "gsReadRCOLSHPE", [&] {
        glngErrLocation = 1000;
        shape = ShapeBlock{};
        // The version sits at offset 11, after the one-byte length, six name bytes and four
        // identifier bytes of "cShape".
        ByteCursor in(blocks, 11);
        shape.Version = in.long32();
        // For any other version only Version is set and the rest of the shape stays empty.
        if (shape.Version != 8) {
            core::resources::showFormatMessage("vesion not 8!");
            return;
        }
        in.seek(35);
        shape.ResourceName = in.shortString();
        // The 43 bytes skipped are the cReferentNode opening (22) and the cObjectGraphNode opening
        // (21), leaving the cursor at the graph version.
        in.skip(43);
        shape.GraphVersion = in.long32();
        shape.ExtensionCount = in.long32();
        for (std::int64_t i = 0; i < shape.ExtensionCount && !in.atEnd(); ++i) {
            ShapeExtension extension;
            extension.Flag1 = in.byte();
            extension.Flag2 = in.byte();
            extension.Value = in.long32();
            shape.Extensions.push_back(extension);
        }
        shape.ExtensionCount = listCount(shape.Extensions);
        // The graph name is present only in graph version 4 and follows the extensions.
        if (shape.GraphVersion == 4)
            shape.GraphName = in.shortString();
        shape.LodCount = in.long32();
        for (std::int64_t i = 0; i < shape.LodCount && !in.atEnd(); ++i)
            shape.Lods.push_back(in.long32());
        shape.LodCount = listCount(shape.Lods);
        shape.ItemCount = in.long32();
        for (std::int64_t i = 0; i < shape.ItemCount && !in.atEnd(); ++i) {
            ShapeItem item;
            item.Value = in.long32();
            item.Flag = in.byte();
            item.Name = in.shortString();
            shape.Items.push_back(std::move(item));
        }
        shape.ItemCount = listCount(shape.Items);
    });
}

void gsReadNMAP(const std::string& data, NameMap& nameMap)
{
    platform::guardedVoid(kModule, "gsReadNMAP", [&] {
        glngErrLocation = 1000;
        nameMap = NameMap{};
        ByteCursor in(data);
        const std::int32_t storedCount = in.long32();
        // EntryCount is updated after each entry, so it matches the entries read even if a later
        // entry fails.
        for (std::int64_t i = 0; i < storedCount && !in.atEnd(); ++i) {
            NameMapEntry entry;
            entry.GroupID = in.bytes(4);
            entry.InstanceID = in.bytes(4);
            entry.Name = in.bytesOfLength(in.long32());
            nameMap.Entries.push_back(std::move(entry));
            nameMap.EntryCount = listCount(nameMap.Entries);
        }
    });
}

std::size_t shapeSearchReach(const std::vector<IndexEntry>& index)
{
    const std::string* refusing[] = {&gstrTypeBHAV, &gstrType3IDR, &gstrTypeOBJD, &gstrTypeBCON, &gstrTypeCTSS,
                                     &gstrTypeGZPS, &gstrTypeTTAB, &gstrTypeTTAs, &gstrTypeMMAT, &gstrTypeTXTR};
    // Example: an index of SHPE, GMDC, OBJD, SHPE gives reach 2, so the second shape is never
    // considered.
    for (std::size_t k = 0; k < index.size(); ++k)
        for (const std::string* type : refusing)
            if (index[k].TypeID == *type)
                return k;
    return index.size();
}

bool gfblnFindSkinSHPE(const std::vector<IndexEntry>& index, const std::string& group, const std::string& instance,
                       const std::string& resource)
{
    return platform::guarded(kModule, "gfblnFindSkinSHPE", false, [&] {
        glngErrLocation = 1000;
        const std::size_t reach = shapeSearchReach(index);
        for (std::size_t k = 0; k < reach; ++k) {
            const IndexEntry& entry = index[k];
            // All four identifiers must match.
            if (entry.TypeID == gstrTypeSHPE && entry.ResourceID == resource && entry.InstanceID == instance &&
                entry.GroupID == group)
                return true;
        }
        return false;
    });
}
