#include "app/shell/keyboard_conventions.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace app::shell {
namespace {

constexpr const char* kFocusSinkName = "cmdFocus";

bool isEnter(const QKeyEvent& key)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

class KeyboardConventions final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->objectName() == QLatin1String(kFocusSinkName))
            if (auto* sink = qobject_cast<QAbstractButton*>(watched))
                keepOutOfTabOrder(*sink);
        if (event->type() == QEvent::KeyPress && isEnter(*static_cast<QKeyEvent*>(event)))
            return pressFocusedButton(watched, *static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    static bool pressFocusedButton(QObject* watched, const QKeyEvent& key)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button != QApplication::focusWidget())
            return false;
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
            return false;  // option buttons and check boxes keep Qt's own handling
        if (!button->isEnabled() || !button->isVisible())
            return false;
        if (!key.isAutoRepeat())  // one press per press, as with Space
            button->click();
        return true;
    }
};

} // namespace

void installKeyboardConventions(QApplication& application)
{
    application.installEventFilter(new KeyboardConventions(&application));
}

void keepOutOfTabOrder(QWidget& widget) { widget.setFocusPolicy(Qt::NoFocus); }

} // namespace app::shell
