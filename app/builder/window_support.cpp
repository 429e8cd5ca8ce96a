/*
 * Helpers the builder's windows share. CanvasBox keeps a fixed-size image that each paint copies,
 * and passes the x of presses and moves to optional callbacks. drawProgressBar fills that image in
 * proportion and repaints at once. labelFor ties a caption to its box, also for screen readers.
 */
#include "app/builder/window_support.hpp"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace app::builder {

CanvasBox::CanvasBox(int width, int height, const QColor& background, QWidget* parent)
    : QWidget(parent), m_canvas(width, height, QImage::Format_RGB32)
{
    setFixedSize(width, height);
    m_canvas.fill(background);
}

void CanvasBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas);
}

void CanvasBox::mousePressEvent(QMouseEvent* event)
{
    // A callback that is not set leaves the event ignored. The position is truncated to whole
    // pixels.
    if (onPress)
        onPress(event->position().toPoint().x());
}

void CanvasBox::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(event->position().toPoint().x());
}

void drawProgressBar(CanvasBox& box, int done, int total)
{
    // A total of zero or less draws nothing, which also avoids a division by zero.
    if (total <= 0)
        return;
    QImage& canvas = box.canvas();
    // Multiplied in long long before the division, so done times width cannot overflow. Example:
    // width 400, done 3, total 8 gives 150.
    const int width = static_cast<int>(static_cast<long long>(canvas.width()) * done / total);
    QPainter(&canvas).fillRect(0, 0, width, canvas.height(), QColor(255, 0, 0));
    // repaint draws at once, not later, so the bar advances even while the caller's loop keeps
    // control of the thread.
    box.repaint();
}

void moveTopOnSmallScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    // Only a height of exactly 600 moves the window, and a window without a screen stays where it
    // is.
    if (screen && screen->geometry().height() == 600)
        window.move(window.x(), 0);
}

QLabel* labelFor(const char* caption, QWidget* box, QWidget* parent)
{
    auto* label = new QLabel(QLatin1String(caption), parent);
    if (box) {
        label->setBuddy(box);
        box->setAccessibleName(label->text());  // lists do not take their name from a buddy
    }
    return label;
}

} // namespace app::builder
