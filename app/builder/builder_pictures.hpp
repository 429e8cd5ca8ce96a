#pragma once
// The pictures the builder's windows draw, taken from the picture storage
// window (the NPC strips, the no-preview picture) and the embedded pictures
// (the two faces of the information button).
#include <array>

#include <QImage>

namespace app::builder {

/// picNPCs: one row of 98 x 260 cells per edition (0 base game, 1 University, 2 Nightlife).
std::array<QImage, 3> npcStripPictures();
/// picNoPreview: drawn when a skin has no texture to preview.
QImage noPreviewPicture();
/// picInfo and picNoInfo: the information button while the selection frame
/// is shown, and while it is hidden.
QImage infoPicture();
QImage noInfoPicture();

} // namespace app::builder
