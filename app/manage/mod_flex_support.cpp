/*
 * Sets a table widget's heading texts and sizes its columns to the text currently in the grid, so
 * sizing gives useful widths only after headings and cells are filled.
 */
#include "app/manage/mod_flex_support.hpp"

#include <algorithm>

#include <QFontMetrics>
#include <QTableWidget>

namespace {
// 120 twips at 15 twips to the pixel.
constexpr int kColumnPadding = 8;
} // namespace

// An existing heading item only gets new text; a missing one is created.
void gsSetGridHeader(QTableWidget& grid, const std::vector<std::string>& headings)
{
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const QString text = QString::fromStdString(headings[i]);
        if (QTableWidgetItem* item = grid.horizontalHeaderItem(static_cast<int>(i)))
            item->setText(text);
        else
            grid.setHorizontalHeaderItem(static_cast<int>(i), new QTableWidgetItem(text));
    }
}

// Empty cells are skipped, and a column with neither a heading nor items gets just the padding.
// For a 40-pixel heading over cells at most 65 pixels wide, the width is 73.
void gsSizeGridColumns(const QWidget& window, QTableWidget& grid)
{
    const QFontMetrics metrics(window.font());
    for (int column = 0; column < grid.columnCount(); ++column) {
        int widest = 0;
        if (const QTableWidgetItem* heading = grid.horizontalHeaderItem(column))
            widest = metrics.horizontalAdvance(heading->text());
        for (int row = 0; row < grid.rowCount(); ++row)
            if (const QTableWidgetItem* item = grid.item(row, column))
                widest = std::max(widest, metrics.horizontalAdvance(item->text()));
        grid.setColumnWidth(column, widest + kColumnPadding);
    }
}
