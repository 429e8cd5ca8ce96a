#pragma once
// Scenegraph container header, shape block, name map, and the pure mesh
// package test. Bodies are uncompressed; reads past the end give empty
// strings and zero numbers. A stored count is never trusted beyond the data:
// records that would start past the end are not read, and after reading each
// count (LinkCount, BlockCount, ExtensionCount, ...) equals its list's size.
#include <cstdint>
#include <string>
#include <vector>

#include "core/package/package.hpp"

struct ResourceKey {
    std::string TypeID;
    std::string GroupID;
    std::string InstanceID;
    std::string ResourceID;
};

struct RcolHeader {
    std::int32_t VersionMark = 0;
    std::int32_t LinkCount = 0;
    std::vector<ResourceKey> Links;
    std::int32_t BlockCount = 0;
    std::vector<std::string> BlockTypes;
    std::string Blocks;
};

struct ShapeExtension {
    unsigned char Flag1 = 0;
    unsigned char Flag2 = 0;
    std::int32_t Value = 0;
};

struct ShapeItem {
    std::int32_t Value = 0;
    unsigned char Flag = 0;
    std::string Name;
};

struct ShapeBlock {
    std::int32_t Version = 0;
    std::string ResourceName;
    std::int32_t GraphVersion = 0;
    std::int32_t ExtensionCount = 0;
    std::vector<ShapeExtension> Extensions;
    std::string GraphName;
    std::int32_t LodCount = 0;
    std::vector<std::int32_t> Lods;
    std::int32_t ItemCount = 0;
    std::vector<ShapeItem> Items;
};

struct NameMapEntry {
    std::string GroupID;
    std::string InstanceID;
    std::string Name;
};

struct NameMap {
    std::int32_t EntryCount = 0;
    std::vector<NameMapEntry> Entries;
};

void gsReadRCOLHeader(const std::string& data, RcolHeader& header);
/// Shows "vesion not 8!" through the message service for other versions.
void gsReadRCOLSHPE(const std::string& blocks, ShapeBlock& shape);
void gsReadNMAP(const std::string& data, NameMap& nameMap);
/// How many entries at the start of index come before the first one that
/// marks a skin or object package; gfblnFindSkinSHPE accepts the shapes
/// among them.
std::size_t shapeSearchReach(const std::vector<IndexEntry>& index);
bool gfblnFindSkinSHPE(const std::vector<IndexEntry>& index, const std::string& group,
                       const std::string& instance, const std::string& resource);
