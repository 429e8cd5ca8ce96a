// make_pictures: draws every picture the program shows and writes the PNGs
// into the given folder (the repository's assets/). Run by hand after a change:
//   make_pictures /path/to/repo/assets
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include "figure.hpp"
#include "npc_looks.hpp"

namespace {

using namespace pictures;

// Each cell is placed at i * kCellWidth, so these must equal the 98 by 260 cell that paintCell
// fills.
constexpr int kCellWidth = 98;
constexpr int kCellHeight = 260;

// Lays one edition's looks side by side in a single row; edition 0 has 30 looks, so its image is
// 2940 by 260. save and restore around each cell stop the translations from adding up, so cell i
// starts at x = 98 i.
QImage npcStrip(int edition)
{
    // One background colour per edition, indexed by edition numbers 0 to 2.
    static const QColor backgrounds[] = {QColor(150, 190, 225), QColor(160, 205, 150), QColor(150, 130, 190)};
    const std::vector<Look> looks = npcLooks(edition);
    QImage strip(kCellWidth * static_cast<int>(looks.size()), kCellHeight, QImage::Format_RGB32);
    QPainter p(&strip);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        p.save();
        p.translate(static_cast<double>(i) * kCellWidth, 0);
        paintCell(p, looks[i], backgrounds[edition]);
        p.restore();
    }
    return strip;
}

QImage noPreview()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(200, 200, 205));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Columns step by 32. Odd columns start one square down (i = 32 gives j = 32), and rows step
    // by 64, so only every other square gets the darker fill.
    for (int i = 0; i < 256; i += 32)  // a quiet checkerboard says "no image here"
        for (int j = (i / 32) % 2 * 32; j < 256; j += 64)
            p.fillRect(i, j, 32, 32, QColor(185, 185, 192));
    p.setPen(QPen(QColor(120, 120, 130), 6));
    p.setBrush(Qt::NoBrush);
    // A circle with a slash through its centre. The slash ends lie 48 units from the centre,
    // exactly on the ring.
    p.drawEllipse(QPointF(128, 100), 48, 48);
    p.drawLine(QPointF(94, 134), QPointF(162, 66));
    QFont font("DejaVu Sans");
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(70, 70, 80));
    p.drawText(QRectF(0, 166, 256, 60), Qt::AlignCenter, "No Preview");
    return image;
}

QImage titlePicture()
{
    QImage image(480, 240, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 140, 70));
    // The lawn ellipse is centred 90 pixels below the image, so only its top arc shows, behind the
    // feet at y 226.
    p.drawEllipse(QPointF(240, 330), 360, 120);  // the lawn

    const std::vector<Look> base = npcLooks(0);
    const std::vector<Look> nightlife = npcLooks(2);
    // Picks looks by index: 0 and 7 and 9 in edition 0, and 5 in edition 2. These depend on the
    // row order in npcLooks.
    paintFigure(p, base[0], 355, 226, 0.72);       // maid
    paintFigure(p, base[7], 400, 226, 0.72);       // police officer
    paintFigure(p, base[9], 445, 226, 0.72);       // firefighter
    paintFigure(p, nightlife[5], 310, 226, 0.72);  // chef

    QFont title("DejaVu Serif");
    title.setPixelSize(42);
    title.setBold(true);
    p.setFont(title);
    // A translucent copy 2 pixels down and right is drawn first as a drop shadow for the gold
    // title.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRectF(22, 32, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, "Gladewick");
    p.setPen(QColor(255, 230, 120));
    p.drawText(QRectF(20, 30, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, "Gladewick");
    QFont sub("DejaVu Sans");
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(245, 245, 255));
    p.drawText(QRectF(22, 92, 260, 60), Qt::AlignLeft | Qt::TextWordWrap,
               "New looks for the townies who\ncome to work on your lot");
    return image;
}

QImage infoIcon(bool lit)
{
    // ARGB with a transparent fill, so the corners outside the 22-pixel circle stay clear. lit
    // chooses blue over grey.
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = lit ? QColor(30, 100, 210) : QColor(175, 185, 200);
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, 22, 22));
    QFont font("DejaVu Serif");
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "i");
    return image;
}

QImage greenArrow()
{
    QImage image(15, 15, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    // A right-pointing arrow: a shaft from x 1 to 7 between y 5 and 9, then a head from x 7 to the
    // tip at (13, 7).
    p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(7, 5), QPoint(7, 1), QPoint(13, 7), QPoint(7, 13),
                            QPoint(7, 9), QPoint(1, 9)}));
    return image;
}

// The set editor draws the mask with AND and the marker with OR, so the two
// must match pixel for pixel: white-on-black marker, black-on-white mask.
QImage asterisk(bool mask)
{
    // No antialiasing is set, so every pixel is pure black or white. Because both images share the
    // same geometry, the mask is the exact inverse of the marker.
    QImage image(42, 42, QImage::Format_RGB32);
    image.fill(mask ? Qt::white : Qt::black);
    QPainter p(&image);
    p.setPen(QPen(mask ? Qt::black : Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.translate(21, 21);
    // Three 32-unit lines through the centre, each rotated 60 degrees from the last, give six
    // spokes. With the round caps they span 38 of the 42 pixels.
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(0, -16), QPointF(0, 16));
        p.rotate(60);
    }
    return image;
}

// The application icon: a townie in work clothes on a lawn under a sky, in a
// rounded tile. Drawn on a 256-unit square and scaled, so every size is drawn
// from vectors rather than resampled.
QImage appIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are in 256-unit space. For size 48 this scale is 0.1875.
    p.scale(size / 256.0, size / 256.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    // The clip keeps the sky, lawn and figure inside the rounded tile.
    p.setClipPath(tile);
    QLinearGradient sky(0, 8, 0, 248);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(QRectF(8, 8, 240, 240), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 140, 70));
    p.drawEllipse(QPointF(128, 300), 200, 100);  // the lawn
    p.setBrush(QColor(255, 230, 120));
    p.drawEllipse(QPointF(206, 54), 24, 24);  // the sun
    // The feet sit at y 300, below the tile's bottom edge at 248, so the lowest 40 figure units
    // (52 / 1.3) fall outside the clip.
    paintFigure(p, npcLooks(0)[0], 122, 300, 1.3);  // the maid, from the knees up
    // Clipping is turned off before the border, so the 6-unit stroke is not cut in half at the
    // tile edge.
    p.setClipping(false);
    p.setPen(QPen(QColor(20, 40, 90), 6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tile);
    return image;
}

bool save(const QImage& image, const QDir& folder, const QString& name)
{
    // filePath joins the name onto the folder given on the command line.
    const QString path = folder.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform so the tool runs without a display; a value already set
    // is kept. This must happen before QGuiApplication is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is created before any QFont or QPainter text drawing.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_pictures ASSETS_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // &= still runs every later save after one fails. The exit code is 1 if any write failed and 2
    // for wrong usage.
    bool ok = true;
    ok &= save(npcStrip(0), folder, "npcs_base.png");
    ok &= save(npcStrip(1), folder, "npcs_university.png");
    ok &= save(npcStrip(2), folder, "npcs_nightlife.png");
    ok &= save(noPreview(), folder, "no_preview.png");
    ok &= save(titlePicture(), folder, "title.png");
    ok &= save(infoIcon(true), folder, "info.png");
    ok &= save(infoIcon(false), folder, "no_info.png");
    ok &= save(greenArrow(), folder, "green_arrow.png");
    ok &= save(asterisk(false), folder, "asterisk.png");
    ok &= save(asterisk(true), folder, "asterisk_mask.png");
    // Each icon size is drawn afresh from vectors by appIcon, not scaled down from the 256
    // version.
    for (const int size : {48, 64, 128, 256})
        ok &= save(appIcon(size), folder, QStringLiteral("app_icon_%1.png").arg(size));
    return ok ? 0 : 1;
}
