#include "app/preview3d/mesh_preview_window.hpp"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/preview3d/mesh_preview_source.hpp"
#include "app/shell/hourglass.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"

namespace app::preview3d {
namespace {
constexpr int kViewSize = 512;
constexpr double kDegreesPerPixel = 0.6;  // a drag across the view turns the figure almost a full turn
constexpr double kSmallestZoom = 0.3, kLargestZoom = 6;
const QColor kBackground(58, 62, 70);
} // namespace

MeshView::MeshView(core::render::DrawMesh mesh, core::resources::RgbaImage texture, QWidget* parent)
    : QWidget(parent), m_mesh(std::move(mesh)), m_texture(std::move(texture))
{
    setObjectName(QStringLiteral("meshView"));
    setFixedSize(kViewSize, kViewSize);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("3D view: drag to turn, wheel to zoom"));
    m_view.steadyFit = true;
}

void MeshView::turn(double degrees)
{
    m_view.yawDegrees = std::fmod(m_view.yawDegrees + degrees, 360.0);
    update();
}

void MeshView::zoomBy(double factor)
{
    m_view.zoom = std::clamp(m_view.zoom * factor, kSmallestZoom, kLargestZoom);
    update();
}

void MeshView::paintEvent(QPaintEvent*)
{
    const core::resources::RgbaImage& picture = m_renderer.render(m_mesh, &m_texture, width(), height(), m_view);
    // The picture stays the renderer's; QImage only looks at it while painting.
    m_frame = QImage(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888);
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.drawImage(0, 0, m_frame);
    ++m_framesDrawn;
}

void MeshView::mousePressEvent(QMouseEvent* event)
{
    m_lastX = static_cast<int>(event->position().x());
    setCursor(Qt::ClosedHandCursor);
}

void MeshView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int x = static_cast<int>(event->position().x());
    // Dragging right turns the front towards the right, as if pushing the figure round.
    turn((x - m_lastX) * kDegreesPerPixel);
    m_lastX = x;
}

void MeshView::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        zoomBy(std::pow(kZoomStep, steps));
    event->accept();
}

MeshPreviewWindow::MeshPreviewWindow(core::render::DrawMesh mesh, core::resources::RgbaImage texture,
                                     const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MeshPreviewWindow"));
    setWindowTitle(QStringLiteral("3D Preview - ") + title);
    setModal(true);
    m_view = new MeshView(std::move(mesh), std::move(texture), this);
    auto* hint = new QLabel(QStringLiteral("Drag or press Left/Right to turn; wheel or +/- to zoom; Esc closes."), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(hint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_view->setFocus();
}

void MeshPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: m_view->turn(-kTurnStep); break;
    case Qt::Key_Right: m_view->turn(kTurnStep); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Up: m_view->zoomBy(kZoomStep); break;
    case Qt::Key_Minus:
    case Qt::Key_Down: m_view->zoomBy(1 / kZoomStep); break;
    default: QDialog::keyPressEvent(event); return;  // Escape closes the dialog
    }
    event->accept();
}

bool openMeshPreview(QWidget* parent, const QString& title, const std::string& file,
                     const std::function<MeshPreviewContent()>& load)
{
    MeshPreviewContent content;
    try {
        shell::Hourglass hourglass;
        content = load();
    } catch (const std::exception& e) {
        // A damaged mesh is the file's fault, not the program's: the player is told which file.
        platform::messages().message(kMeshPreviewTitle, "The mesh data in " + file + " cannot be read.\n" + e.what(),
                                     platform::MessageIcon::Critical);
        return false;
    }
    if (!content.mesh) {
        platform::messages().message(kMeshPreviewTitle, content.problem, platform::MessageIcon::Exclamation);
        return false;
    }
    MeshPreviewWindow window(std::move(*content.mesh), std::move(content.texture),
                             content.title.empty() ? title : QString::fromStdString(content.title), parent);
    window.exec();
    return true;
}

} // namespace app::preview3d
