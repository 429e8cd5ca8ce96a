#pragma once
// Small pieces the builder's windows share: a picture box that keeps what is
// drawn into it, the hourglass pointer for long work, the top-edge rule for
// 600-pixel-high screens, and labels that name their boxes.
#include <functional>

#include <QImage>
#include <QWidget>

#include "app/shell/hourglass.hpp"

class QLabel;

namespace app::builder {

/// A picture box with persistent drawing: paint into canvas(), then update().
/// Presses and moves are handed on with x in the box's pixels.
class CanvasBox : public QWidget {
public:
    CanvasBox(int width, int height, const QColor& background, QWidget* parent);

    QImage& canvas() { return m_canvas; }
    const QImage& canvas() const { return m_canvas; }

    std::function<void(int x)> onPress;
    std::function<void(int x)> onMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_canvas;
};

/// A progress bar on a picture box: filled red from the left to
/// width * done / total, then redrawn at once.
void drawProgressBar(CanvasBox& box, int done, int total);

using app::shell::Hourglass;

/// Moves the window's top edge to 0 when the screen is 600 pixels high.
void moveTopOnSmallScreen(QWidget& window);

/// A label that names its box, also for screen readers; without a box it is
/// a plain caption.
QLabel* labelFor(const char* caption, QWidget* box, QWidget* parent);

} // namespace app::builder
