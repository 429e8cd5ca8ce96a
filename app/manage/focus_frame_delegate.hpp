#pragma once
// Draws a thick frame round the current row of a focused grid, where the
// style's own focus mark (a thin dotted line, or none) is hard to see.
#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace app::manage {

class FocusFrameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    /// view is the grid the frame is drawn in (and the delegate's parent).
    explicit FocusFrameDelegate(QAbstractItemView* view);

    static constexpr int kFrameWidth = 3;
    static QColor frameColour() { return QColor(0x10, 0x50, 0xC0); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    /// The whole rows are repainted when the grid's focus or current row
    /// changes; the view itself repaints only the current cell.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
    // Held apart from the view: a view being destroyed still sends focus
    // events, when it is no longer a view to ask for its viewport.
    QPointer<QWidget> m_viewport;
};

} // namespace app::manage
