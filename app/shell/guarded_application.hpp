#pragma once
// The GUI's QApplication. An exception that an event handler lets escape is
// caught where Qt delivers the event and goes to the error trap (the error
// dialog), never through Qt's event loop to an abort.
#include <functional>
#include <string>

#include <QApplication>

class QEvent;
class QObject;

namespace app::shell {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

/// Runs deliver; an exception from it is reported as failing in receiver's
/// window (its object name, else its class) and the event's kind, and false
/// is returned.
bool deliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);

} // namespace app::shell
