/*
 * Queues each message call as a closure aimed at the target service and replays the queue in order
 * on release, while yes/no questions go straight through. ScopedHeldMessages installs such a queue
 * as the global message service, then restores the previous service before replaying, once only.
 */
#include "app/builder/held_messages.hpp"

namespace app::builder {

void HeldMessages::message(const std::string& title, const std::string& text, platform::MessageIcon icon)
{
    // Title and text are captured by value; the closure also holds this, so release must run while
    // the object lives.
    m_held.push_back([this, title, text, icon] { m_target.message(title, text, icon); });
}

void HeldMessages::messageWithDetails(const std::string& title, const std::string& text, const std::string& details,
                                      platform::MessageIcon icon)
{
    m_held.push_back(
        [this, title, text, details, icon] { m_target.messageWithDetails(title, text, details, icon); });
}

void HeldMessages::damagedFiles(const std::vector<platform::DamagedFile>& files)
{
    m_held.push_back([this, files] { m_target.damagedFiles(files); });
}

platform::Answer HeldMessages::askYesNo(const std::string& title, const std::string& text)
{
    return m_target.askYesNo(title, text);
}

void HeldMessages::release()
{
    // Swapping first empties the queue before replay, so anything held while replaying waits for
    // the next release.
    std::vector<std::function<void()>> held;
    held.swap(m_held);
    for (const auto& tell : held)
        tell();
}

// m_previous is declared before m_held, so it is set before m_held binds to the service it points
// at.
ScopedHeldMessages::ScopedHeldMessages() : m_previous(&platform::messages()), m_held(*m_previous)
{
    platform::setMessageService(&m_held);
}

ScopedHeldMessages::~ScopedHeldMessages() { release(); }

void ScopedHeldMessages::release()
{
    if (m_released)
        return;
    m_released = true;
    // The previous service comes back before the replay, so replayed messages, and any raised
    // while telling them, reach it directly.
    platform::setMessageService(m_previous);
    m_held.release();
}

} // namespace app::builder
