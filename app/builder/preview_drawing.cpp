#include "app/builder/preview_drawing.hpp"

#include <QPainter>

#include "app/builder/builder_pictures.hpp"
#include "app/builder/window_support.hpp"

namespace app::builder {

void drawSkinPreview(CanvasBox& box, QImage& picture, const std::optional<std::string>& bitmapPath)
{
    picture = QImage();
    if (bitmapPath)
        picture.load(QString::fromStdString(*bitmapPath));
    if (picture.isNull())  // no texture to preview, or a bitmap Qt cannot read
        picture = noPreviewPicture();
    QPainter painter(&box.canvas());
    painter.drawImage(box.canvas().rect(), picture);
    painter.end();
    box.update();
}

} // namespace app::builder
