/*
 * Reads a skin package quietly, resolves its mesh and its texture, and draws it. With a mesh, the
 * renderer draws the textured figure; without one, the texture sheet is shrunk by scaledToFit.
 * readSkinOnBody feeds drawDressedFigure. Failures while reading are taken from a QuietThreadScope
 * and become a ResolutionStop rather than a message.
 */
#include "app/builder/dressed_figure.hpp"

#include <algorithm>

#include "app/builder/mesh_preview_source.hpp"
#include "core/render/mesh_renderer.hpp"
#include "platform/quiet_thread.hpp"

namespace app::builder {

SkinOnBody readSkinOnBody(const std::string& path, SkinMeshResolver& meshes)
{
    // The scope lasts the whole read, so both takeFailure checks below see failures raised on this
    // thread during it.
    platform::QuietThreadScope quiet;
    SkinOnBody skin;
    // Resets everything read so far: a failure leaves no half-filled mesh or texture, only the
    // stop with the path and the reason.
    const auto unreadable = [&](const std::string& why) {
        skin = SkinOnBody{};
        skin.mesh.stop = {"Skin Load Failure", path + " cannot be read: " + why};
    };
    try {
        PackageFile package;
        gsLoadPackage(path, package);
        // Checked right after loading, so a package that did not load is reported as unreadable
        // before any mesh resolution is tried.
        if (const auto failure = quiet.takeFailure()) {
            unreadable(*failure);
            return skin;
        }
        skin.mesh = meshes.meshOf(package);
        skin.texture = skinTexture(package);
        // A failure here drops only the texture; the resolved mesh is kept.
        if (quiet.takeFailure())
            skin.texture = {};  // a texture that cannot be read is drawn grey rather than not at all
    } catch (const std::exception& e) {
        unreadable(e.what());  // a file that vanished or shrank since it was listed
    }
    return skin;
}

DressedFigure drawDressedFigure(const std::string& skinPath, SkinMeshResolver& meshes, int size, double yawDegrees)
{
    DressedFigure figure;
    const SkinOnBody skin = readSkinOnBody(skinPath, meshes);
    // The stop is copied whether or not a mesh resolved.
    figure.stop = skin.mesh.stop;
    // With no mesh, the picture is the scaled texture and dressed stays false; an empty texture
    // gives an empty picture.
    if (!skin.mesh.mesh) {
        figure.picture = scaledToFit(skin.texture, size);
        return figure;
    }
    core::render::View view;
    view.yawDegrees = yawDegrees;
    core::render::MeshRenderer renderer;
    // Renders size x size at the given yaw; the texture is passed even when it is empty.
    figure.picture = renderer.render(*skin.mesh.mesh, &skin.texture, size, size, view);
    figure.dressed = true;
    figure.meshPackage = skin.mesh.meshPackage;
    return figure;
}

core::resources::RgbaImage scaledToFit(const core::resources::RgbaImage& image, int size)
{
    // Empty input or a size below 1 gives an empty image.
    if (image.empty() || size < 1)
        return {};
    // The factor is capped at 1, so images are only ever shrunk: a 512 x 256 sheet at size 128
    // gives a factor of 0.25 and a 128 x 64 result.
    const double factor = std::min(1.0, std::min(static_cast<double>(size) / image.width,
                                                 static_cast<double>(size) / image.height));
    core::resources::RgbaImage out;
    // At least one pixel on each side, even for very thin images.
    out.width = std::max(1, static_cast<int>(image.width * factor));
    out.height = std::max(1, static_cast<int>(image.height * factor));
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    for (int y = 0; y < out.height; ++y) {
        // Output row y covers source rows y0 up to, but not including, y1. Scaling 256 rows to 64,
        // row 3 covers 12 to 15. The max keeps at least one row, and the 64-bit product cannot
        // overflow.
        const int y0 = static_cast<int>(static_cast<long long>(y) * image.height / out.height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * image.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * image.width / out.width);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * image.width / out.width));
            // Sums each channel over the box, then divides by the box's pixel count; alpha is
            // averaged like the colours.
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.pixel(sx, sy)[c];
            const auto count = static_cast<unsigned long>((y1 - y0) * (x1 - x0));
            std::uint8_t* target = out.rgba.data() + (static_cast<std::size_t>(y) * out.width + x) * 4;
            for (int c = 0; c < 4; ++c)
                target[c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    return out;
}

} // namespace app::builder
