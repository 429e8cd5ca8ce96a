#pragma once
// Messages held back while a window reads what it is about to show, so that
// the window shows the NPC's or folder's contents first and the messages
// about them after, never over what it showed before.
#include <functional>
#include <string>
#include <vector>

#include "platform/message_service.hpp"

namespace app::builder {

class HeldMessages final : public platform::MessageService {
public:
    explicit HeldMessages(platform::MessageService& target) : m_target(target) {}
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    void message(const std::string& title, const std::string& text, platform::MessageIcon icon) override;
    void messageWithDetails(const std::string& title, const std::string& text, const std::string& details,
                            platform::MessageIcon icon) override;
    void damagedFiles(const std::vector<platform::DamagedFile>& files) override;
    /// Questions cannot wait for their answer: asked at once.
    platform::Answer askYesNo(const std::string& title, const std::string& text) override;

    /// Tells what was held, in order, and holds nothing more.
    void release();

private:
    platform::MessageService& m_target;
    std::vector<std::function<void()>> m_held;
};

/// Makes a HeldMessages platform::messages() while it lives; the previous
/// service is put back, and what was held told, by release() or at the end.
class ScopedHeldMessages {
public:
    ScopedHeldMessages();
    ~ScopedHeldMessages();
    ScopedHeldMessages(const ScopedHeldMessages&) = delete;
    ScopedHeldMessages& operator=(const ScopedHeldMessages&) = delete;
    void release();

private:
    platform::MessageService* m_previous;
    HeldMessages m_held;
    bool m_released = false;
};

} // namespace app::builder
