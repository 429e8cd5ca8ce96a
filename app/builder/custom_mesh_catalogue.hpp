#pragma once
// The custom mesh search for many skins at once: every package below the
// folder is opened index-only once, in the search's order, and each shape
// it offers (a shape the search would accept there: gfblnFindSkinSHPE) is
// remembered with the first package that offers it. packageFor then gives
// what findCustomMesh would find for that shape, without reading again.
// Quiet: damaged packages are skipped without a message.
#include <string>
#include <unordered_map>

#include "core/resources/scenegraph.hpp"

namespace app::builder {

class CustomMeshCatalogue {
public:
    explicit CustomMeshCatalogue(const std::string& folder);
    /// The full path of the package the search would take for the shape
    /// (group, instance and resource compared), or empty text.
    std::string packageFor(const ResourceKey& shape) const;
    std::size_t packagesRead() const { return m_packagesRead; }

private:
    std::unordered_map<std::string, std::string> m_firstOffer;  // group + instance + resource -> package
    std::size_t m_packagesRead = 0;
};

} // namespace app::builder
