#include "app/shell/package_queue.hpp"

#include <QApplication>
#include <QTimer>

namespace app::shell {

PackageQueue::PackageQueue(PackageOpener opener, QObject* parent) : QObject(parent), m_opener(std::move(opener)) {}

void PackageQueue::setOwner(QWidget* owner)
{
    m_owner = owner;
    schedule();
}

void PackageQueue::add(const std::vector<std::string>& files)
{
    m_waiting.insert(m_waiting.end(), files.begin(), files.end());
    schedule();
}

// From the event loop, never from inside the caller: a file arrives from a
// socket's handler, and its window must not run inside that handler.
void PackageQueue::schedule()
{
    if (!m_opening && m_owner && m_opener && !m_waiting.empty())
        QTimer::singleShot(0, this, &PackageQueue::openNext);
}

void PackageQueue::openNext()
{
    if (m_opening || !m_owner || m_waiting.empty())
        return;
    const std::string path = m_waiting.front();
    m_waiting.pop_front();
    m_opening = true;
    struct Done {
        PackageQueue& queue;
        ~Done()
        {
            queue.m_opening = false;
            queue.schedule();
        }
    } done{*this};
    m_opener(m_owner, path);
}

void bringToFront(QWidget* window)
{
    for (QWidget* w : {window, QApplication::activeModalWidget()}) {
        if (!w)
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

} // namespace app::shell
