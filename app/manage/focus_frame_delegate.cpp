/*
 * Paints a frame kFrameWidth pixels thick round the current row of a view while the view has
 * focus, on top of the style's normal painting. Each cell paints only its own share of the frame.
 * For that reason the constructor ties the view's focus changes and current-row changes to
 * repaints of the whole viewport, so every cell of the old and new rows is redrawn.
 */
#include "app/manage/focus_frame_delegate.hpp"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

namespace app::manage {

FocusFrameDelegate::FocusFrameDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view), m_viewport(view->viewport())
{
    view->installEventFilter(this);
    // A row change repaints the viewport, so the old row loses its frame and every cell of the new
    // row draws its part.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view->viewport(),
            qOverload<>(&QWidget::update));
}

bool FocusFrameDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects, such as editors the base delegate watches, go on to the base
    // filter.
    if (watched != m_view)
        return QStyledItemDelegate::eventFilter(watched, event);  // an editor's
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && m_viewport)
        m_viewport->update();
    // Returning false lets the view handle its own focus events too.
    return false;
}

void FocusFrameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QModelIndex current = m_view->currentIndex();
    if (!m_view->hasFocus() || !current.isValid() || index.row() != current.row())
        return;
    // Each cell draws its part of the row's frame: top and bottom, and the
    // row's two ends.
    const QRect r = option.rect;
    const int w = kFrameWidth;
    painter->fillRect(QRect(r.left(), r.top(), r.width(), w), frameColour());
    painter->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), frameColour());
    if (index.column() == 0)
        painter->fillRect(QRect(r.left(), r.top(), w, r.height()), frameColour());
    if (index.column() == index.model()->columnCount(index.parent()) - 1)
        painter->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), frameColour());
}

} // namespace app::manage
