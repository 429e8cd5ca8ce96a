#pragma once
// Small helpers the demo generator shares: made-up identifiers derived from
// names (so they are stable from run to run), keys in stored form, and the
// writing of a package from a list of resources.
#include <cstdint>
#include <string>
#include <vector>

#include "core/resources/scenegraph.hpp"

namespace demo {

/// The group of the game's own resources, and of the demo's.
inline constexpr const char* kGameGroup = "1C0532FA";

/// 32-bit FNV-1a of the text, in stored form; never zero.
std::string idFromName(const std::string& name);
/// A key of the given type (8 hex digits) with stored-form ids.
ResourceKey makeKey(const std::string& typeHex, const std::string& group, const std::string& instance,
                    const std::string& resource);
/// A key whose ids are all given as 8 hex digits.
ResourceKey keyFromText(const std::string& typeHex, const std::string& groupHex, const std::string& instanceHex,
                        const std::string& resourceHex);

struct DemoResource {
    ResourceKey key;
    std::string body;  // uncompressed
    bool compress = false;
};

/// Writes a package with the default header; compressed resources are
/// stored RefPack-compressed. Throws platform::RunError when it is not written.
void writeDemoPackage(const std::string& path, const std::vector<DemoResource>& resources);

} // namespace demo
