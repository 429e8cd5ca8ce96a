#pragma once
// The packages handed to the program (on its command line, or by later
// starts) opened one after the other over the main window: each opener
// holds its window open until the player closes it, and the next file
// waits for that.
#include <deque>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "app/shell/tool_openers.hpp"

namespace app::shell {

class PackageQueue : public QObject {
    Q_OBJECT
public:
    explicit PackageQueue(PackageOpener opener, QObject* parent = nullptr);

    /// The window the packages open over; until it is set, files wait.
    void setOwner(QWidget* owner);
    /// Files to open after those already waiting.
    void add(const std::vector<std::string>& files);

    bool opening() const { return m_opening; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    void schedule();
    void openNext();

    PackageOpener m_opener;
    QPointer<QWidget> m_owner;
    std::deque<std::string> m_waiting;
    bool m_opening = false;
};

/// Brings window, and the modal window over it if any, to the front.
void bringToFront(QWidget* window);

} // namespace app::shell
