#pragma once
// Draws the frames of a mesh view on a thread of its own, so that a costly
// mesh never holds up the window: the newest request wins, a request made
// while a frame is being drawn cancels that frame, and destroying the
// worker stops the work and waits for the thread.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/render/mesh_renderer.hpp"

namespace app::preview3d {

class MeshFrameWorker {
public:
    struct Frame {
        core::resources::RgbaImage image;
        core::render::FrameStats stats;
        std::uint64_t request = 0;  // the number request() returned for it
    };

    /// frameReady is called on the worker's thread after each frame drawn
    /// to the end; it should only post a notice to the owner's thread.
    MeshFrameWorker(std::shared_ptr<const core::render::DrawMesh> mesh,
                    std::shared_ptr<const core::resources::RgbaImage> texture, std::function<void()> frameReady);
    ~MeshFrameWorker();
    MeshFrameWorker(const MeshFrameWorker&) = delete;
    MeshFrameWorker& operator=(const MeshFrameWorker&) = delete;

    /// Asks for a width x height frame of view; returns the request's number.
    std::uint64_t request(const core::render::View& view, int width, int height);
    /// The newest frame drawn to the end since the last call, if any.
    std::optional<Frame> takeFrame();

private:
    struct Request {
        core::render::View view;
        int width = 0, height = 0;
        std::uint64_t number = 0;
    };
    void run();

    const std::shared_ptr<const core::render::DrawMesh> m_mesh;
    const std::shared_ptr<const core::resources::RgbaImage> m_texture;
    const std::function<void()> m_frameReady;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_pending;
    std::optional<Frame> m_done;
    std::uint64_t m_requests = 0;
    bool m_stop = false;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;  // last: started once everything it uses exists
};

} // namespace app::preview3d
