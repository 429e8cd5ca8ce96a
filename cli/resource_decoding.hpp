#pragma once
// What `inspect --decode` shows of a resource whose kind the readers know.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/resources/property_set.hpp"

namespace cli {
/// The "decoded" object for a resource of typeId (stored form) with its
/// uncompressed body, or nothing when no reader knows the type. Property
/// sets are not decoded here: they are read with readPropertyListing.
std::optional<nlohmann::json> decodeResource(const std::string& typeId, const std::string& body);

/// Mesh data (AC4F8687): its decoded object holds "error" where the mesh
/// viewers would refuse the body as damaged, which --verify counts.
bool isMeshDataType(const std::string& typeId);

/// Property sets (EBCF3E27, 4C697E5A) decode to a list as long as the body
/// allows, so they are listed one property at a time instead of as one tree.
bool isPropertySetType(const std::string& typeId);

/// Reference lists (AC506764) can expand to a million references from a
/// few kilobytes, so they too are listed one reference at a time
/// (core::resources::forEachSkinReference) instead of as one tree.
bool isReferenceListType(const std::string& typeId);
/// One reference as the "references" list of a decoded reference list shows it.
nlohmann::json referenceJson(const ResourceKey& reference);

/// A property set read for listing: its properties, or, when the body
/// cannot be read, the "decoded" object to show instead ({"error": ...}).
struct PropertyListing {
    PropertySet set;
    bool xml = false;
    std::optional<nlohmann::json> error;
};
PropertyListing readPropertyListing(const std::string& body);

/// One property as its "decoded" entry shows it.
nlohmann::json propertyJson(const Property& property, bool xml);
} // namespace cli
