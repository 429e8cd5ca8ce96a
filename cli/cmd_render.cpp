// gladewick-cli render PACKAGE -o OUT.png [--skin SKIN.package] [--size N]
// [--yaw DEGREES]: a picture of the first mesh data in PACKAGE, textured with
// the skin's texture or shaded grey, in the fixed view the mesh preview uses
// for checkable pictures (orthographic, model turned about Z by the yaw, its
// screen box centred and spanning 90% of the larger side). PACKAGE may be a
// skin (a SKIN definition and a texture): its mesh is resolved as the
// builder resolves it and the figure dressed in it is drawn, the picture
// the skin picker's thumbnails show.
#include <charconv>
#include <cmath>
#include <iostream>

#include "app/builder/builder_files.hpp"
#include "app/builder/dressed_figure.hpp"
#include "app/builder/mesh_preview_source.hpp"
#include "builder_cli.hpp"
#include "command_registry.hpp"
#include "core/render/mesh_renderer.hpp"
#include "core/render/png_writer.hpp"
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

double parseYaw(const std::string& text)
{
    try {
        std::size_t used = 0;
        const double yaw = std::stod(text, &used);
        if (used == text.size() && std::isfinite(yaw))
            return yaw;
    } catch (const std::exception&) {
    }
    throw UsageError{"--yaw takes a number of degrees: " + text};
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
        parseOptions(Arguments(args.begin() + 1, args.end()), {"-o", "--skin", "--size", "--yaw"}, {});
    const std::string& out = outputPath(requiredOption(options, "-o"));
    const int size = options.values.count("--size") ? parseSize(options.values.at("--size")) : 512;
    core::render::View view;
    if (options.values.count("--yaw"))
        view.yawDegrees = parseYaw(options.values.at("--yaw"));
    const auto skin = options.values.find("--skin");
    if (skin != options.values.end() && !isPlainFile(skin->second))
        throw UsageError{"skin package not found: " + skin->second};

    const PackageFile package = openPackage(packagePath);
    if (skin == options.values.end() && isSkinPackage(package))
        return renderSkin(packagePath, out, size, view.yawDegrees);
    const app::builder::PreviewMesh preview = app::builder::previewMeshFromPackage(package, packagePath);
    if (!preview.mesh) {
        std::cout << app::builder::kMeshPreviewTitle << ": " << preview.problem << '\n';
        return kExitProblem;
    }
    core::resources::RgbaImage texture;
    if (skin != options.values.end()) {
        texture = app::builder::skinTexture(openPackage(skin->second));
        if (texture.empty())
            std::cout << app::builder::kMeshPreviewTitle << ": " << skin->second
                      << " holds no texture to show; the mesh is shaded grey.\n";
    }
    core::render::MeshRenderer renderer;
    const core::resources::RgbaImage& picture = renderer.render(*preview.mesh, &texture, size, size, view);
    platform::replaceFileWith(out, core::render::encodePng(picture));
    std::cout << out << '\n';
    return kExitOk;
}

const RegisterCommand reg("render", "render PACKAGE -o OUT.png [--skin SKIN.package] [--size N] [--yaw DEGREES]",
                          &runRender);

} // namespace
} // namespace cli
