/*
 * Hands out the builder's pictures by value, from the picture storage window's single instance and
 * from the embedded pictures.
 */
#include "app/builder/builder_pictures.hpp"

#include "app/shell/frm_bmps.hpp"
#include "app/shell/pictures.hpp"

namespace app::builder {

std::array<QImage, 3> npcStripPictures()
{
    const auto& storage = shell::frmBMPs::instance();
    // Editions 0, 1 and 2 are read in that order, matching the array's positions.
    return {storage.picNPCs(0), storage.picNPCs(1), storage.picNPCs(2)};
}

QImage noPreviewPicture() { return shell::frmBMPs::instance().picNoPreview(); }
QImage infoPicture() { return shell::pictures::info(); }
QImage noInfoPicture() { return shell::pictures::noInfo(); }

} // namespace app::builder
