#include "app/shell/keyboard_conventions.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace app::shell {
namespace {

constexpr const char* kFocusSinkName = "cmdFocus";
// Window properties: the button last pressed from the keyboard, and whether
// the window has had the focus in it yet.
constexpr const char* kKeyPressedButton = "gladewickKeyPressedButton";
constexpr const char* kFocusStarted = "gladewickFocusStarted";

bool isEnter(const QKeyEvent& key)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

bool isSpace(const QKeyEvent& key) { return key.key() == Qt::Key_Space && key.modifiers() == Qt::NoModifier; }

bool isFocusSink(const QObject* object) { return object->objectName() == QLatin1String(kFocusSinkName); }

/// A push button that has the focus and can be pressed.
QAbstractButton* focusedPushButton(QObject* watched)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || button != QApplication::focusWidget() || isFocusSink(button))
        return nullptr;
    if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
        return nullptr;  // option buttons and check boxes keep Qt's own handling
    if (!button->isEnabled() || !button->isVisible())
        return nullptr;
    return button;
}

/// The button of window last pressed from the keyboard, while it can take
/// the focus back.
QWidget* keyPressedButton(QWidget& window)
{
    const auto remembered = window.property(kKeyPressedButton).value<QObject*>();
    if (!remembered)
        return nullptr;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button == remembered)
            return button->isVisible() && button->isEnabled() && button->window() == &window ? button : nullptr;
    return nullptr;
}

void rememberKeyPressedButton(QWidget& window, QObject* button)
{
    window.setProperty(kKeyPressedButton, QVariant::fromValue(button));
}

/// The first control of window that Tab reaches.
QWidget* firstControl(QWidget& window)
{
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == &window &&
            !isFocusSink(w))
            return w;
    return nullptr;
}

/// Qt makes a list's first row current, but not selected, when the list
/// takes the focus, so the first Down moved past it to the second row. That
/// first Down selects the current row (the first) instead. True when used.
bool selectCurrentRowOnFirstDown(QObject* watched, const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Down || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view || view != QApplication::focusWidget() || !view->model() || !view->selectionModel() ||
        view->selectionMode() == QAbstractItemView::NoSelection || view->selectionModel()->hasSelection())
        return false;
    QModelIndex row = view->currentIndex();
    if (!row.isValid())
        row = view->model()->index(0, 0, view->rootIndex());
    if (!row.isValid() || !(row.flags() & Qt::ItemIsSelectable))
        return false;
    const auto rows = view->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                                  : QItemSelectionModel::NoUpdate;
    view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | rows);
    view->scrollTo(row);
    return true;
}

class KeyboardConventions final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (isFocusSink(watched))
                if (auto* sink = qobject_cast<QAbstractButton*>(watched))
                    keepOutOfTabOrder(*sink);
            return false;
        case QEvent::KeyPress: {
            const auto& key = *static_cast<QKeyEvent*>(event);
            if (selectCurrentRowOnFirstDown(watched, key))
                return true;
            QAbstractButton* button = (isEnter(key) || isSpace(key)) ? focusedPushButton(watched) : nullptr;
            if (!button)
                return false;
            rememberKeyPressedButton(*button->window(), button);
            if (isSpace(key))
                return false;  // Qt presses it when the key comes up
            if (!key.isAutoRepeat())  // one press per press, as with Space
                button->click();
            return true;
        }
        case QEvent::MouseButtonPress:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                rememberKeyPressedButton(*widget->window(), nullptr);
            return false;
        case QEvent::FocusIn:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                return focusArrives(*widget);
            return false;
        default:
            return false;
        }
    }

private:
    /// The windows park the focus in their sink so that no button looks
    /// pressed. A window starts on its first control instead, and a button
    /// pressed from the keyboard gets the focus back after its action, so a
    /// keyboard user keeps their place. True when the focus went elsewhere.
    static bool focusArrives(QWidget& widget)
    {
        QWidget& window = *widget.window();
        const bool started = window.property(kFocusStarted).toBool();
        window.setProperty(kFocusStarted, true);
        if (!isFocusSink(&widget)) {
            if (&widget != keyPressedButton(window))
                rememberKeyPressedButton(window, nullptr);  // the player has moved on
            return false;
        }
        QWidget* instead = keyPressedButton(window);
        if (!instead && !started)
            instead = firstControl(window);
        if (!instead)
            return false;
        instead->setFocus(Qt::OtherFocusReason);
        return true;
    }
};

} // namespace

void restartFocus(QWidget& window) { window.setProperty(kFocusStarted, false); }

void installKeyboardConventions(QApplication& application)
{
    application.installEventFilter(new KeyboardConventions(&application));
}

void keepOutOfTabOrder(QWidget& widget) { widget.setFocusPolicy(Qt::NoFocus); }

} // namespace app::shell
