#pragma once
// The 3D preview window: a mesh in a skin's texture, drawn by the software
// rasteriser on a thread of its own. The player turns it (drag sideways,
// Left/Right), tilts it (drag up/down, Up/Down), pans it (right or middle
// drag, Shift+arrows), zooms toward the pointer (wheel) or the centre
// (+/-), jumps to the front, back and sides (1 to 4, or the buttons), resets
// it (Home or R) and chooses perspective or orthographic. Escape closes it.
// openMeshPreview gathers what it shows and turns a mesh that cannot be read
// into a message box naming the file, never into the error report.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>
#include <QImage>
#include <QWidget>

#include "core/render/mesh_renderer.hpp"

class QCheckBox;

namespace app::preview3d {

class MeshFrameWorker;

/// The drawing surface: shows the newest frame drawn for the current view,
/// with a one-line hint naming the controls.
class MeshView : public QWidget {
    Q_OBJECT
public:
    MeshView(core::render::DrawMesh mesh, core::resources::RgbaImage texture, QWidget* parent);
    ~MeshView() override;

    /// The sides keys 1 to 4 show.
    enum class Side { Front, Back, Left, Right };

    double yaw() const { return m_view.yawDegrees; }
    double pitch() const { return m_view.pitchDegrees; }
    double zoom() const { return m_view.zoom; }
    QPointF pan() const { return {m_view.panX, m_view.panY}; }
    bool perspective() const { return m_view.perspective; }
    /// Turns by degrees (positive: counter-clockwise seen from above).
    void turn(double degrees);
    /// Tilts by degrees (positive: the top towards the viewer), within ±90.
    void tilt(double degrees);
    /// Moves the figure by pixels.
    void panBy(double dx, double dy);
    /// Multiplies the zoom by factor, within sensible bounds, keeping the
    /// point of the view at towards fixed (the centre when not given).
    void zoomBy(double factor, std::optional<QPointF> towards = std::nullopt);
    /// Back to the front, level, framed as at the start; the projection stays.
    void reset();
    void showSide(Side side);
    void setPerspective(bool on);
    /// Handles the view's keys; false for a key it does not use.
    bool handleKey(const QKeyEvent& event);

    /// The picture last drawn, and how many have been drawn.
    const QImage& frame() const { return m_frame; }
    int framesDrawn() const { return m_framesDrawn; }
    /// Whether the picture shown is the one of the current view.
    bool frameCurrent() const { return m_frameRequest == m_lastRequest && m_lastRequest != 0; }
    /// What a limit left out of the picture, for the player; empty when nothing.
    QString limitNote() const;

    /// The controls, as the hint inside the view names them.
    static QString hint();

    QSize sizeHint() const override { return {512, 512}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void requestFrame();
    void takeFrame();

    std::shared_ptr<const core::render::DrawMesh> m_mesh;
    std::unique_ptr<MeshFrameWorker> m_worker;
    core::render::View m_view;
    core::resources::RgbaImage m_picture;  // the frame's pixels; m_frame looks at them
    QImage m_frame;
    core::render::FrameStats m_frameStats;
    std::uint64_t m_lastRequest = 0, m_frameRequest = 0;
    int m_framesDrawn = 0;
    QPointF m_lastMouse;
};

class MeshPreviewWindow : public QDialog {
    Q_OBJECT
public:
    /// title: the NPC's name and the skin (shown as "3D Preview - TITLE").
    MeshPreviewWindow(core::render::DrawMesh mesh, core::resources::RgbaImage texture, const QString& title,
                      QWidget* parent);
    MeshView* view() const { return m_view; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    MeshView* m_view = nullptr;
    QCheckBox* m_perspective = nullptr;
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
/// file, the file the player knows (a skin's mesh package, a replacement).
/// detailFile, when the mesh was read from another file (the builder's
/// working copy), goes to the message's detail text with the reader's own
/// words. Returns whether the window was shown.
bool openMeshPreview(QWidget* parent, const QString& title, const std::string& file,
                     const std::function<MeshPreviewContent()>& load, const std::string& detailFile = {});

/// "NPC in SKIN.package": the preview's title for a skin on an NPC.
QString npcInSkinTitle(const std::string& npcName, const std::string& skinPath);

/// Degrees one arrow key press turns or tilts; the zoom factor of one + or -
/// press; pixels one Shift+arrow press pans.
inline constexpr double kTurnStep = 15;
inline constexpr double kZoomStep = 1.15;
inline constexpr double kPanStep = 24;

} // namespace app::preview3d
