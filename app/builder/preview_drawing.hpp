#pragma once
// The skin preview as the skin picker and the replacement viewer draw it.
#include <optional>
#include <string>

#include <QImage>

namespace app::builder {

class CanvasBox;

/// Draws the bitmap at bitmapPath stretched over the whole of box, or the
/// no-preview picture when there is none or Qt cannot read it; picture
/// keeps what was drawn.
void drawSkinPreview(CanvasBox& box, QImage& picture, const std::optional<std::string>& bitmapPath);

} // namespace app::builder
