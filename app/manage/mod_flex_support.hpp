#pragma once
// The set list view's grid helpers: headings and column widths.
#include <string>
#include <vector>

class QTableWidget;
class QWidget;

/// Puts heading i into column i of the grid's heading row.
void gsSetGridHeader(QTableWidget& grid, const std::vector<std::string>& headings);
/// Sets every column to the width of its widest text (heading row included),
/// measured with the window's font, plus 120 twips (8 pixels).
void gsSizeGridColumns(const QWidget& window, QTableWidget& grid);
