#pragma once
// The 3D preview window: a mesh in a skin's texture, drawn by the software
// rasteriser, that the player turns about its vertical axis by dragging or
// with the arrow keys and zooms with the wheel or + and -. Escape closes it.
// openMeshPreview gathers what it shows and turns a mesh that cannot be read
// into a message box naming the file, never into the error report.
#include <functional>
#include <optional>
#include <string>

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include "core/render/mesh_renderer.hpp"

class QLabel;

namespace app::preview3d {

/// The drawing surface: repaints from the mesh at the current yaw and zoom.
class MeshView : public QWidget {
    Q_OBJECT
public:
    MeshView(core::render::DrawMesh mesh, core::resources::RgbaImage texture, QWidget* parent);

    double yaw() const { return m_view.yawDegrees; }
    double zoom() const { return m_view.zoom; }
    /// Turns by degrees (positive: counter-clockwise seen from above).
    void turn(double degrees);
    /// Multiplies the zoom by factor, within sensible bounds.
    void zoomBy(double factor);
    /// The picture last drawn, and how many have been drawn.
    const QImage& frame() const { return m_frame; }
    int framesDrawn() const { return m_framesDrawn; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    core::render::DrawMesh m_mesh;
    core::resources::RgbaImage m_texture;
    core::render::MeshRenderer m_renderer;
    core::render::View m_view;
    QImage m_frame;
    int m_framesDrawn = 0;
    int m_lastX = 0;
};

class MeshPreviewWindow : public QDialog {
    Q_OBJECT
public:
    /// title: the NPC's name (shown as "3D Preview - NAME").
    MeshPreviewWindow(core::render::DrawMesh mesh, core::resources::RgbaImage texture, const QString& title,
                      QWidget* parent);
    MeshView* view() const { return m_view; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    MeshView* m_view = nullptr;
};

/// What a preview shows: the mesh (or a problem to tell), and the texture.
struct MeshPreviewContent {
    std::optional<core::render::DrawMesh> mesh;
    std::string problem;
    core::resources::RgbaImage texture;
    std::string title;  // when the load learnt the name to show; otherwise openMeshPreview's title
};

/// Runs load (which may throw on a damaged file) and shows the window
/// modally; a problem or a failure is told in a message box that names
/// file. Returns whether the window was shown.
bool openMeshPreview(QWidget* parent, const QString& title, const std::string& file,
                     const std::function<MeshPreviewContent()>& load);

/// Degrees one arrow key press turns; the zoom factor of one + or - press.
inline constexpr double kTurnStep = 15;
inline constexpr double kZoomStep = 1.15;

} // namespace app::preview3d
