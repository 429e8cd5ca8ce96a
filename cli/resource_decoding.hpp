#pragma once
// What `inspect --decode` shows of a resource whose kind the readers know.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace cli {
/// The "decoded" object for a resource of typeId (stored form) with its
/// uncompressed body, or nothing when no reader knows the type.
std::optional<nlohmann::json> decodeResource(const std::string& typeId, const std::string& body);
}
