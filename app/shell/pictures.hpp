#pragma once
// The pictures embedded in the program (assets/), loaded from the Qt
// resource system.
#include <QImage>

namespace app::shell::pictures {
/// One row of 98 x 260 cells per edition: 0 base game, 1 University, 2 Nightlife.
QImage npcStrip(int edition);
QImage noPreview();
QImage title();
/// The information button while the selection frame shows, and while not.
QImage info();
QImage noInfo();
/// The 15 x 15 mark of the selected set.
QImage greenArrow();
/// The 42 x 42 assignment marker (white on black) and its mask (black on white).
QImage asterisk();
QImage asteriskMask();

inline constexpr int kCellWidth = 98;
inline constexpr int kCellHeight = 260;
} // namespace app::shell::pictures
