/*
 * Builds the shape-to-package map once, in the constructor, from each package's index. packageFor
 * is then a map lookup with no file access.
 */
#include "app/builder/custom_mesh_catalogue.hpp"

#include <vector>

#include "app/builder/builder_files.hpp"
#include "core/package/package.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

namespace {
// The key is the plain concatenation of group, instance and resource, in the same order packageFor
// builds it.
std::string shapeId(const std::string& group, const std::string& instance, const std::string& resource)
{
    return group + instance + resource;
}
} // namespace

CustomMeshCatalogue::CustomMeshCatalogue(const std::string& folder)
{
    std::vector<std::string> files;
    gflngFindFiles(folder, "*.package", files);
    std::vector<IndexEntry> index;
    std::vector<platform::DamagedFile> damaged;  // skipped quietly: the builder's own search names them
    const std::string& shapeType = types().shape;
    for (const std::string& path : files) {
        // A package whose index cannot be read is skipped and not counted in m_packagesRead;
        // damaged collects it but is never reported here.
        if (!readSearchedIndex(path, index, damaged))
            continue;
        ++m_packagesRead;
        // The shapes the search's test (gfblnFindSkinSHPE) accepts in this package.
        const std::size_t reach = shapeSearchReach(index);
        for (std::size_t k = 0; k < reach; ++k)
            if (index[k].TypeID == shapeType)
                m_firstOffer.emplace(shapeId(index[k].GroupID, index[k].InstanceID, index[k].ResourceID), path);
    }
}

std::string CustomMeshCatalogue::packageFor(const ResourceKey& shape) const
{
    const auto found = m_firstOffer.find(shapeId(shape.GroupID, shape.InstanceID, shape.ResourceID));
    // An unknown shape gives empty text, not an error.
    return found == m_firstOffer.end() ? std::string() : found->second;
}

} // namespace app::builder
