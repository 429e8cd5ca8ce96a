// gladewick-cli render PACKAGE -o OUT.png [--skin SKIN.package] [--size N]
// [--yaw DEGREES] [--pitch DEGREES]: a picture of the first mesh data in
// PACKAGE that has triangles, textured with the skin's texture or shaded
// grey, in the fixed view the mesh preview uses for checkable pictures
// (orthographic, model turned about Z by the yaw, then tipped by the pitch
// about the screen's horizontal axis, its screen box centred and spanning 90%
// of the larger side). Drawn in bands of rows, so a large picture costs the
// memory of one band. PACKAGE may be a skin (a SKIN definition and a
// texture): its mesh is resolved as the builder resolves it and the figure
// dressed in it is drawn, the picture the skin picker's thumbnails show.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

#include "app/builder/builder_files.hpp"
#include "app/builder/dressed_figure.hpp"
#include "app/preview3d/mesh_preview_source.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "core/render/mesh_renderer.hpp"
#include "core/render/png_writer.hpp"
#include "core/resources/geometry_data.hpp"
#include "package_arguments.hpp"
#include "platform/game_folders.hpp"
#include "platform/pending_file.hpp"

namespace cli {
namespace {

// Larger pictures would only cost memory: 4096 x 4096 is 64 MB of pixels.
constexpr int kLargestSize = 4096;

int parseSize(const std::string& text)
{
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > kLargestSize)
        throw UsageError{"--size takes a whole number from 1 to " + std::to_string(kLargestSize) + ": " + text};
    return size;
}

// 4 MB of pixels and 4 MB of depth per band at the largest width.
constexpr int kBandRows = 256;

double parseDegrees(const std::string& option, const std::string& text)
{
    try {
        std::size_t used = 0;
        const double degrees = std::stod(text, &used);
        if (used == text.size() && std::isfinite(degrees))
            return degrees;
    } catch (const std::exception&) {
    }
    throw UsageError{option + " takes a number of degrees: " + text};
}

PackageFile openPackage(const std::string& path)
{
    // A FIFO or a device is no package; reading one would wait or run on forever.
    if (!isPlainFile(path))
        throw UsageError{"package not found: " + path};
    PackageFile package;
    gsOpenPackageFile(path, package);
    return package;
}

bool isSkinPackage(const PackageFile& package)
{
    std::vector<PackageResource> found;
    const app::builder::BuilderTypes& t = app::builder::types();
    return gflngGetPackageFilesOfType(package, found, {t.skinDefinition}) > 0 &&
           gflngGetPackageFilesOfType(package, found, {t.texture}) > 0;
}

/// The figure dressed in the skin at skinPath; exit 1 with the resolution's
/// message when its mesh cannot be found.
int renderSkin(const std::string& skinPath, const std::string& out, int size, double yaw)
{
    if (!startBuilder())
        return kExitProblem;
    app::builder::SkinMeshResolver meshes(gstrDataPath + "/Downloads");
    const app::builder::DressedFigure figure = app::builder::drawDressedFigure(skinPath, meshes, size, yaw);
    if (!figure.dressed) {
        std::cout << figure.stop.title << ": " << figure.stop.text << '\n';
        return kExitProblem;
    }
    platform::replaceFileWith(out, core::render::encodePng(figure.picture));
    std::cout << out << '\n';
    return kExitOk;
}

int runRender(const Arguments& args)
{
    if (args.empty() || args.front().rfind("-", 0) == 0)
        throw UsageError{"a package holding mesh data is needed"};
    const std::string packagePath = args.front();
    const ParsedOptions options =
        parseOptions(Arguments(args.begin() + 1, args.end()), {"-o", "--skin", "--size", "--yaw", "--pitch"}, {});
    const std::string& out = outputPath(requiredOption(options, "-o"));
    const int size = options.values.count("--size") ? parseSize(options.values.at("--size")) : 512;
    core::render::View view;
    if (options.values.count("--yaw"))
        view.yawDegrees = parseDegrees("--yaw", options.values.at("--yaw"));
    if (options.values.count("--pitch"))
        view.pitchDegrees = parseDegrees("--pitch", options.values.at("--pitch"));
    const auto skin = options.values.find("--skin");
    if (skin != options.values.end() && !isPlainFile(skin->second))
        throw UsageError{"skin package not found: " + skin->second};

    app::preview3d::PreviewMesh preview;
    try {
        const PackageFile package = openPackage(packagePath);
        if (skin == options.values.end() && isSkinPackage(package))
            return renderSkin(packagePath, out, size, view.yawDegrees);
        preview = app::preview3d::previewMeshFromPackage(package, packagePath);
    } catch (const core::resources::GeometryDataError& e) {
        // The file's fault, told as inspect --verify --decode tells it.
        std::cout << app::preview3d::kMeshPreviewTitle << ": " << packagePath << ": " << e.what() << '\n';
        return kExitProblem;
    }
    if (!preview.mesh) {
        std::cout << app::preview3d::kMeshPreviewTitle << ": " << preview.problem << '\n';
        return kExitProblem;
    }
    core::resources::RgbaImage texture;
    if (skin != options.values.end()) {
        texture = app::preview3d::skinTexture(openPackage(skin->second));
        if (texture.empty())
            std::cout << app::preview3d::kMeshPreviewTitle << ": " << skin->second
                      << " holds no texture to show; the mesh is shaded grey.\n";
    }
    core::render::MeshRenderer renderer;
    core::render::PngStream png(size, size);
    std::size_t drawn = 0;
    bool cutShort = false;
    for (int row = 0; row < size; row += kBandRows) {
        png.addRows(renderer.renderRows(*preview.mesh, &texture, size, size, view, row, std::min(kBandRows, size - row)));
        drawn += renderer.stats().pixelsDrawn;
        cutShort = cutShort || renderer.stats().cutShort;
    }
    if (drawn == 0) {
        std::cout << app::preview3d::kMeshPreviewTitle << ": " << app::preview3d::nothingDrawnProblem(packagePath) << '\n';
        return kExitProblem;
    }
    std::string note = preview.mesh->limitNote();
    if (cutShort)
        note += (note.empty() ? "" : " ") + std::string(core::render::kPixelCapNote);
    if (!note.empty())
        std::cout << app::preview3d::kMeshPreviewTitle << ": " << note << '\n';
    platform::replaceFileWith(out, png.finish());
    std::cout << out << '\n';
    return kExitOk;
}

const RegisterCommand reg("render",
                          "render PACKAGE -o OUT.png [--skin SKIN.package] [--size N] [--yaw DEGREES] [--pitch DEGREES]",
                          &runRender);

} // namespace
} // namespace cli
