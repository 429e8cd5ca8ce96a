/*
 * Resolves a loaded skin package to a drawable mesh. meshOf reads the skin's shape key and looks
 * the shape up in a cache guarded by the mutex. On a miss, resolveShape tries the game's meshes
 * first, then a lazily built catalogue of custom meshes below the downloads folder. Every failure,
 * whether thrown or reported through the quiet thread scope, becomes a stop in the returned
 * SkinMesh and is not passed on. forgetCustomMeshes drops the catalogue, the cached custom results
 * and the not-found stops, so the next lookup searches Downloads again.
 */
#include "app/builder/skin_mesh_resolver.hpp"

#include "app/builder/custom_mesh_search.hpp"
#include "app/builder/mesh_preview_source.hpp"
#include "platform/quiet_thread.hpp"

namespace app::builder {

namespace {
// Cache key for m_byShape: the group, instance and resource IDs joined in that order.
std::string shapeId(const ResourceKey& shape) { return shape.GroupID + shape.InstanceID + shape.ResourceID; }

/// The drawable mesh of a body, or the stop that tells why there is none.
void drawable(const std::string& body, SkinMesh& result)
{
    // The catch turns a read error into a stop naming result.meshPackage, so callers set
    // meshPackage before calling drawable.
    try {
        PreviewMesh preview = previewMeshFromBody(body, result.meshPackage);
        if (preview.mesh)
            result.mesh = std::make_shared<const core::render::DrawMesh>(std::move(*preview.mesh));
        else
            result.stop = {kMeshPreviewTitle, preview.problem};
    } catch (const std::exception& e) {
        result.stop = {kMeshPreviewTitle, "The mesh data in " + result.meshPackage + " cannot be read.\n" + e.what()};
    }
}
} // namespace

ResolutionStop meshNotFoundStop()
{
    return {"Mesh Package Not Found", "The mesh package for the selected skin was not found."};
}

SkinMeshResolver::SkinMeshResolver(std::string downloads) : m_downloads(std::move(downloads)) {}

void SkinMeshResolver::forgetCustomMeshes()
{
    const std::lock_guard lock(m_mutex);
    m_catalogue.reset();
    // Not-found stops are dropped along with the custom meshes, because a mesh added to Downloads
    // later may now be found; game-mesh results stay cached.
    for (auto it = m_byShape.begin(); it != m_byShape.end();)
        it = it->second.custom || it->second.stop == meshNotFoundStop() ? m_byShape.erase(it) : std::next(it);
}

SkinMesh SkinMeshResolver::meshOf(const PackageFile& skin)
{
    // The scope is entered before the shape key is read, so that failures reported on this thread
    // during either step are collected by takeFailure.
    platform::QuietThreadScope quiet;
    ResourceKey shape;
    SkinMesh result;
    try {
        result.stop = skinShapeKey(skin, shape);
    } catch (const std::exception& e) {
        result.stop = {"Skin Load Failure", e.what()};
    }
    // A failure reported through the scope replaces any stop that skinShapeKey returned.
    if (const auto failure = quiet.takeFailure())
        result.stop = {"Skin Load Failure", *failure};
    if (result.stop.stopped())
        return result;
    // The lock is taken only after the skin's own key is read, so reading packages does not block
    // other threads. It is held across resolveShape, so m_catalogue and m_byShape are used by one
    // thread at a time and each shape is resolved once.
    const std::lock_guard lock(m_mutex);
    const std::string id = shapeId(shape);
    if (const auto known = m_byShape.find(id); known != m_byShape.end())
        return known->second;
    try {
        result = resolveShape(shape);
    } catch (const std::exception& e) {
        result = SkinMesh{};
        result.stop = {"Mesh Load Failure", e.what()};
    }
    if (const auto failure = quiet.takeFailure()) {
        result = SkinMesh{};
        result.stop = {"Mesh Load Failure", *failure};
    }
    // Failed resolutions are cached too, so a shape is not retried until forgetCustomMeshes
    // removes its entry.
    m_byShape.emplace(id, result);
    return result;
}

SkinMesh SkinMeshResolver::resolveShape(const ResourceKey& shape)
{
    SkinMesh result;
    GameMesh game = findGameMesh(shape);
    // A non-negative source means findGameMesh matched the shape; its stop, if any, is final and
    // the custom search is skipped.
    if (game.source >= 0) {
        result.stop = game.stop;
        if (result.stop.stopped())
            return result;
        result.meshPackage = gameMeshPackage(game.source);
        drawable(game.body, result);
        return result;
    }
    // The catalogue is built from m_downloads on first need and reused until forgetCustomMeshes
    // resets it.
    if (!m_catalogue)
        m_catalogue.emplace(m_downloads);
    result.meshPackage = m_catalogue->packageFor(shape);
    result.custom = true;
    std::string body;
    // An empty package name and an unreadable custom body both end as the not-found stop with
    // meshPackage cleared; the result stays marked custom.
    if (result.meshPackage.empty() || !customMeshBody(result.meshPackage, body)) {
        result.meshPackage.clear();
        result.stop = meshNotFoundStop();
        return result;
    }
    drawable(body, result);
    return result;
}

} // namespace app::builder
