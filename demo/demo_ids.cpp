/*
 * Turns names and hex text into resource keys in stored form, and writes a list of resources out
 * as a package file. idFromName gives each name a stable, nonzero 32-bit id. makeKey and
 * keyFromText build keys from such ids or from hex digits. writeDemoPackage stores each resource,
 * compressing those that are flagged, appends a directory that lists the compressed ones, then
 * checks that a non-empty file exists at the path.
 */
#include "demo/demo_ids.hpp"

#include <filesystem>

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/package/refpack_compressor.hpp"
#include "platform/error_trap.hpp"

namespace demo {

std::string idFromName(const std::string& name)
{
    // Starts from the FNV offset basis. Each byte is XORed in and the hash is then multiplied by
    // the FNV prime, wrapping modulo 2^32 because the type is unsigned, so the same name always
    // gives the same id.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast through unsigned char makes bytes above 127 mix in as 128..255, not as
        // sign-extended negative values, so results do not depend on whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // A zero hash becomes 1 to keep ids nonzero, so such a name shares its id with any name that
    // hashes to 1.
    if (hash == 0)
        hash = 1;
    // The signed cast only reinterprets the 32 bits; a hash such as 0x80000000 is passed as a
    // negative number with the same bytes.
    return gfstrLongToBytes(static_cast<std::int32_t>(hash));
}

// Only the type is converted from hex here. Group, instance and resource must already be in stored
// form, for example from idFromName or gfstr4HexToSimsID.
ResourceKey makeKey(const std::string& typeHex, const std::string& group, const std::string& instance,
                    const std::string& resource)
{
    return {gfstr4HexToSimsID(typeHex), group, instance, resource};
}

ResourceKey keyFromText(const std::string& typeHex, const std::string& groupHex, const std::string& instanceHex,
                        const std::string& resourceHex)
{
    // Converts the three id strings to stored form and passes them to makeKey, which converts the
    // type itself.
    return makeKey(typeHex, gfstr4HexToSimsID(groupHex), gfstr4HexToSimsID(instanceHex),
                   gfstr4HexToSimsID(resourceHex));
}

void writeDemoPackage(const std::string& path, const std::vector<DemoResource>& resources)
{
    PackageFile package;
    // Every package starts from the default header; only the resource list differs between calls.
    gsCreateDefaultPackageHeader(package.Header);
    std::string directory;
    for (const DemoResource& resource : resources) {
        PackageResource stored;
        stored.TypeID = resource.key.TypeID;
        stored.GroupID = resource.key.GroupID;
        stored.InstanceID = resource.key.InstanceID;
        stored.ResourceID = resource.key.ResourceID;
        // Size is the length actually stored, so it is the compressed length for compressed
        // resources, while the directory below records the uncompressed body length.
        stored.Data = resource.compress ? core::package::compressResource(resource.body) : resource.body;
        stored.Size = static_cast<std::int32_t>(stored.Data.size());
        package.Resources.push_back(std::move(stored));
        // Only compressed resources get a directory entry, so a package with none of them gets no
        // directory resource at all.
        if (resource.compress) {
            directory += resource.key.TypeID + resource.key.GroupID + resource.key.InstanceID +
                         resource.key.ResourceID +
                         gfstrLongToBytes(static_cast<std::int32_t>(resource.body.size()));
        }
    }
    // Like the game's own packages, one with compressed resources lists them
    // in a directory resource (type, group, instance, resource, full size).
    if (!directory.empty()) {
        // The directory uses one id for both type and group and is appended after every listed
        // resource.
        const std::string directoryId = gfstr4HexToSimsID("E86B1EEF");
        package.Resources.push_back({directoryId, directoryId, gfstr4HexToSimsID("286B1F03"),
                                     gfstr4HexToSimsID("00000000"), directory,
                                     static_cast<std::int32_t>(directory.size())});
    }
    // The parent folders are created first, so nested paths such as Uniforms/... below Downloads
    // can be written without preparing them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    gsSavePackageFileNoCompB(path, package);
    // The writer reports its own failures through the trap; make sure the
    // demo never claims a package it did not write.
    std::error_code error;
    // file_size with an error_code does not throw: on failure it sets error. A zero-length file
    // counts as not written too.
    if (std::filesystem::file_size(path, error) == 0 || error)
        platform::throwRunError(platform::kPathFileAccess, "Could not write " + path);
}

} // namespace demo
