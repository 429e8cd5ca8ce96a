/*
 * Adapts the builder's dressed-figure drawing to the skin grid's FigureDrawer. draw dresses a
 * figure through the shared SkinMeshResolver and repacks its picture, dressed flag, mesh package
 * and stop text. forgetCustomMeshes passes straight to that resolver, which other holders of the
 * pointer also use.
 */
#include "app/builder/thumbnail_figures.hpp"

#include "app/builder/dressed_figure.hpp"

namespace app::builder {

namespace {
class ResolvedFigures final : public app::skin_index::FigureDrawer {
public:
    explicit ResolvedFigures(std::shared_ptr<SkinMeshResolver> meshes) : m_meshes(std::move(meshes)) {}

    app::skin_index::DrawnFigure draw(const std::string& skinPath, int size) override
    {
        DressedFigure figure = drawDressedFigure(skinPath, *m_meshes, size);
        // Only the stop's text is handed on; its title is dropped.
        return {std::move(figure.picture), figure.dressed, std::move(figure.meshPackage), std::move(figure.stop.text)};
    }

    void forgetCustomMeshes() override { m_meshes->forgetCustomMeshes(); }

private:
    std::shared_ptr<SkinMeshResolver> m_meshes;
};
} // namespace

std::shared_ptr<app::skin_index::FigureDrawer> thumbnailFigures(std::shared_ptr<SkinMeshResolver> meshes)
{
    return std::make_shared<ResolvedFigures>(std::move(meshes));
}

} // namespace app::builder
