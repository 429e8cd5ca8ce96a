#pragma once
// What `inspect --decode` shows of a resource whose kind the readers know.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/resources/property_set.hpp"

namespace cli {
/// The "decoded" object for a resource of typeId (stored form) with its
/// uncompressed body, or nothing when no reader knows the type. Property
/// sets are not decoded here: they are listed with forEachListedProperty.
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

/// The "decoded" object to show instead of the list when a property set's
/// uncompressed body cannot be read ({"error": ...}), or nothing.
std::optional<nlohmann::json> propertySetError(const std::string& body);

/// Hands the entries of a readable property set's list to onEntry as they
/// are read, keeping none, and returns how many properties were not listed.
/// The list stays proportional to the stored resource (storedSize bytes),
/// however far its body expands: a run of equal properties is one entry
/// with "repeated": its length; names and texts are cut to 4096 bytes
/// ("name_length", "text_length": what they held); once the entries reach
/// 16 times the stored size (and 64 KB more), the rest are only counted.
std::uint64_t forEachListedProperty(const std::string& body, std::uint64_t storedSize,
                                    const std::function<void(const nlohmann::json& entry)>& onEntry);

/// One property as its "decoded" entry shows it.
nlohmann::json propertyJson(const Property& property, bool xml);
} // namespace cli
