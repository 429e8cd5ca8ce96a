#pragma once
// Property sets (binary and XML) and the skin's reference list. Reads past
// the end give empty strings and zero numbers; PropertyCount is the number
// of properties read. XML sets are parsed as XML (any line breaks); a
// malformed one goes to the error trap and leaves PropertyCount unchanged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/resources/scenegraph.hpp"

struct Property {
    std::string DataType;
    std::string Name;
    std::string Text;
    double Number = 0;
};

struct PropertySet {
    std::int32_t PropertyCount = 0;
    std::vector<Property> Properties;
};

struct SkinDefinition {
    std::int32_t Identifier = 0;
    std::int32_t IndexType = 0;
    std::int32_t RefCount = 0;
    std::vector<ResourceKey> References;
};

void gsReadPropertySet(const std::string& data, PropertySet& set);
void gsReadBinPropertySet(const std::string& data, PropertySet& set);
void gsReadXMLPropertySet(const std::string& data, PropertySet& set);
void gsReadSKIN(const std::string& data, SkinDefinition& skin);
ResourceKey gfudtGetSKINFileRef(const SkinDefinition& skin, const std::string& type);

namespace core::resources {
/// Reads a reference list as gsReadSKIN does, handing each reference to
/// onReference instead of keeping the list; skin gets the header fields
/// only. For lists too long to hold (a small resource can expand to a
/// million references).
void forEachSkinReference(const std::string& data, SkinDefinition& skin,
                          const std::function<void(const ResourceKey&)>& onReference);
} // namespace core::resources
