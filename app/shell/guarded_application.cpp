/*
 * Turns an exception that escapes Qt's event delivery into an error-trap report. notify wraps
 * QApplication::notify in deliverGuarded, which runs the two naming helpers only after a throw has
 * been caught.
 */
#include "app/shell/guarded_application.hpp"

#include <QEvent>
#include <QMetaEnum>
#include <QWidget>

#include "platform/error_trap.hpp"

namespace app::shell {
namespace {

/// The window a receiver belongs to, named as the report names modules.
std::string moduleOf(const QObject* receiver)
{
    // A widget is reported by its top-level window, so a throw in a button names its form.
    const QObject* owner = receiver;
    if (const auto* widget = qobject_cast<const QWidget*>(receiver))
        owner = widget->window();
    if (!owner)
        return "Gladewick";
    if (!owner->objectName().isEmpty())
        return owner->objectName().toStdString();
    const std::string className = owner->metaObject()->className();
    // Drops namespace qualifiers, so app::shell::frmTitleScreen becomes frmTitleScreen.
    const std::size_t scope = className.rfind("::");
    return scope == std::string::npos ? className : className.substr(scope + 2);
}

std::string procedureOf(const QEvent* event)
{
    if (!event)
        return "Event";
    const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    // A type with no enum key is reported by number, so a custom event 1001 gives "Event 1001".
    return name ? std::string(name) : "Event " + std::to_string(static_cast<int>(event->type()));
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return deliverGuarded(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

bool deliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        const std::string module = moduleOf(receiver);
        const std::string procedure = procedureOf(event);
        platform::reportCurrentException(module.c_str(), procedure.c_str());
    }
    // Reached only after a caught exception; false tells Qt the event went unhandled.
    return false;
}

} // namespace app::shell
