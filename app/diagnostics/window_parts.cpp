#include "app/diagnostics/window_parts.hpp"

#include <QTimer>

#include "app/shell/keyboard_conventions.hpp"

namespace app::diagnostics {

void ActivatedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, [this] {
            // The activation runs after the window has first taken the focus;
            // the window still counts as starting, so the activation's park in
            // the focus sink leads the keyboard to its first control.
            app::shell::restartFocus(*this);
            Form_Activate();
        });
    }
}

QPushButton* actionButton(const char* objectName, const char* caption, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    return button;
}

QPushButton* focusSink(QWidget* parent)
{
    QPushButton* sink = actionButton("cmdFocus", "Command1", parent);
    sink->setGeometry(-200, -200, 10, 10);
    return sink;
}

QHBoxLayout* exitRow(QPushButton* exitButton)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(exitButton);
    return row;
}

QLineEdit* readOnlyBox(const char* objectName, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setReadOnly(true);
    return box;
}

} // namespace app::diagnostics
