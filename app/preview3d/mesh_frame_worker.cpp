/*
 * Runs a render loop on its own thread. The owner feeds it through request() and drains it through
 * takeFrame(), and every hand-off goes through m_mutex. m_pending holds only the newest request
 * and m_done only the newest finished frame, so older ones are overwritten rather than queued.
 * Each request raises m_cancel, which the renderer watches, so a frame in progress is abandoned
 * and the loop takes up the newer request. The destructor sets m_stop, wakes the loop and joins
 * it, so the thread ends before the members it reads are destroyed.
 */
#include "app/preview3d/mesh_frame_worker.hpp"

namespace app::preview3d {

MeshFrameWorker::MeshFrameWorker(std::shared_ptr<const core::render::DrawMesh> mesh,
                                 std::shared_ptr<const core::resources::RgbaImage> texture,
                                 std::function<void()> frameReady)
    : m_mesh(std::move(mesh)), m_texture(std::move(texture)), m_frameReady(std::move(frameReady)),
      m_thread([this] { run(); })
{
}

MeshFrameWorker::~MeshFrameWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_cancel = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

std::uint64_t MeshFrameWorker::request(const core::render::View& view, int width, int height)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(m_mutex);
        number = ++m_requests;
        m_pending = Request{view, width, height, number};
        m_cancel = true;  // the frame being drawn, if any, is already out of date
    }
    m_wake.notify_one();
    return number;
}

std::optional<MeshFrameWorker::Frame> MeshFrameWorker::takeFrame()
{
    const std::lock_guard lock(m_mutex);
    std::optional<Frame> frame = std::move(m_done);
    m_done.reset();
    return frame;
}

void MeshFrameWorker::run()
{
    core::render::MeshRenderer renderer;
    renderer.setCancelFlag(&m_cancel);
    for (;;) {
        Request next;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                return;
            next = *m_pending;
            m_pending.reset();
            // Cleared under the lock together with taking the request, so any request made after
            // this point cancels the render that follows.
            m_cancel = false;
        }
        const core::resources::RgbaImage& image =
            renderer.render(*m_mesh, m_texture.get(), next.width, next.height, next.view);
        // A cancelled frame is dropped without a notice; the loop goes straight back to wait for
        // the request that cancelled it.
        if (renderer.stats().cancelled)
            continue;
        {
            const std::lock_guard lock(m_mutex);
            m_done = Frame{image, renderer.stats(), next.number};
        }
        // Called outside the lock, because a callback that called takeFrame() directly would
        // otherwise block on the same mutex.
        m_frameReady();
    }
}

} // namespace app::preview3d
