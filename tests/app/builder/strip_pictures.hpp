#pragma once
// Edition pictures for the selector tests: every cell one plain colour, so a
// pixel of the strip tells which cell it shows.
#include <array>

#include <QColor>
#include <QImage>
#include <QPainter>

namespace tests {

inline QColor cellColour(int edition, int slot) { return QColor(20 + slot * 7, 40 + edition * 60, 90); }

inline std::array<QImage, 3> stripPictures()
{
    constexpr std::array<int, 3> counts = {30, 12, 7};
    std::array<QImage, 3> pictures;
    for (int e = 0; e < 3; ++e) {
        QImage picture(counts[e] * 98, 260, QImage::Format_RGB32);
        QPainter painter(&picture);
        for (int slot = 0; slot < counts[e]; ++slot)
            painter.fillRect(slot * 98, 0, 98, 260, cellColour(e, slot));
        pictures[e] = picture;
    }
    return pictures;
}

} // namespace tests
