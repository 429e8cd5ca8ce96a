#include "app/builder/builder_pictures.hpp"

#include <QPainter>

namespace app::builder {

namespace {
constexpr int kInfoSize = 32;

QImage infoFace(const QColor& disc, const QColor& letter)
{
    QImage face(kInfoSize, kInfoSize, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(disc.darker(140), 2));
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(2, 2, kInfoSize - 4, kInfoSize - 4));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(letter);
    painter.drawText(QRect(0, 0, kInfoSize, kInfoSize), Qt::AlignCenter, QStringLiteral("i"));
    return face;
}

QImage blankStrip(int cells)
{
    QImage strip(cells * 98, 260, QImage::Format_RGB32);
    strip.fill(QColor(0x60, 0x60, 0x60));
    return strip;
}
} // namespace

std::array<QImage, 3> npcStripPictures() { return {blankStrip(30), blankStrip(12), blankStrip(7)}; }

QImage noPreviewPicture()
{
    QImage picture(128, 128, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

QImage infoPicture() { return infoFace(QColor(0x2a, 0x6f, 0xd6), Qt::white); }
QImage noInfoPicture() { return infoFace(QColor(0xd8, 0xd8, 0xd8), QColor(0x2a, 0x6f, 0xd6)); }

} // namespace app::builder
