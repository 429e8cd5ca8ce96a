/*
 * Implements the preview dialog and its drawing surface. MeshView keeps the View state: yaw,
 * pitch, zoom, pan and projection. Every input (mouse, wheel, keys or the dialog's buttons)
 * changes that state and then calls requestFrame, which hands the view to a MeshFrameWorker. The
 * worker draws on its own thread, and its callback queues takeFrame back onto the GUI thread,
 * where the finished pixels are wrapped in a QImage and painted under the hint and any limit note.
 * openMeshPreview runs the loader under an hourglass, turns exceptions and problems into message
 * boxes, and otherwise shows the dialog modally.
 */
#include "app/preview3d/mesh_preview_window.hpp"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/preview3d/mesh_frame_worker.hpp"
#include "app/preview3d/mesh_preview_source.hpp"
#include "app/shell/hourglass.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace app::preview3d {
namespace {
// The view's fixed width and height in the dialog; requestFrame reads the widget's size, so this
// is also the frame size the worker is asked for.
constexpr int kViewSize = 512;
// Across a 512-pixel view a full drag turns 512 × 0.6 = 307 degrees.
constexpr double kDegreesPerPixel = 0.6;  // a drag across the view turns the figure almost a full turn
// Zoom bounds enforced in zoomBy; starting from 1, the 18th press of + is the first to be clamped
// at 12 (1.15^18 ≈ 12.4).
constexpr double kSmallestZoom = 0.3, kLargestZoom = 12;
// tilt clamps pitch to ±90, so the view never tips past vertical.
constexpr double kSteepestPitch = 90;
const QColor kBackground(58, 62, 70);

/// The yaw that shows each side: the figure faces -Y, so its left (+X)
/// side comes round to the viewer at -90.
double sideYaw(MeshView::Side side)
{
    switch (side) {
    case MeshView::Side::Back: return 180;
    case MeshView::Side::Left: return -90;
    case MeshView::Side::Right: return 90;
    case MeshView::Side::Front: break;
    }
    // Front, and any value outside the switch, gives yaw 0.
    return 0;
}
} // namespace

// The mesh is held in a shared pointer because the worker's thread reads the same mesh; the
// texture goes to the worker alone. Nothing is drawn until the first requestFrame, which the first
// resize event triggers.
MeshView::MeshView(core::render::DrawMesh mesh, core::resources::RgbaImage texture, QWidget* parent)
    : QWidget(parent), m_mesh(std::make_shared<const core::render::DrawMesh>(std::move(mesh)))
{
    setObjectName(QStringLiteral("meshView"));
    setMinimumSize(160, 160);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("3D view"));
    setAccessibleDescription(hint());
    // Set here and again in reset(), so the first frame and a reset frame are framed the same way.
    m_view.steadyFit = true;
    // The worker's notice comes back through the event queue; a notice for
    // a view already gone is dropped with it.
    m_worker = std::make_unique<MeshFrameWorker>(
        m_mesh, std::make_shared<const core::resources::RgbaImage>(std::move(texture)),
        [this] { QMetaObject::invokeMethod(this, [this] { takeFrame(); }, Qt::QueuedConnection); });
}

// The worker goes first, while the view it notifies is still whole.
MeshView::~MeshView() { m_worker.reset(); }

QString MeshView::hint()
{
    return QStringLiteral("Drag: turn/tilt \u00b7 Right-drag: pan \u00b7 Wheel, +/-: zoom \u00b7 1-4: sides \u00b7 "
                          "Home: reset");
}

QString MeshView::limitNote() const
{
    // Starts from the mesh's own limit note and appends the pixel cap note only when the last
    // frame was cut short, with a space between them when both are present.
    std::string note = m_mesh->limitNote();
    if (m_frameStats.cutShort)
        note += (note.empty() ? "" : " ") + std::string(core::render::kPixelCapNote);
    return QString::fromStdString(note);
}

void MeshView::turn(double degrees)
{
    // fmod keeps yaw within (-360, 360) but keeps its sign: 10 + (-30) gives -20.
    m_view.yawDegrees = std::fmod(m_view.yawDegrees + degrees, 360.0);
    requestFrame();
}

void MeshView::tilt(double degrees)
{
    // From pitch 80, a tilt of 15 stops at 90.
    m_view.pitchDegrees = std::clamp(m_view.pitchDegrees + degrees, -kSteepestPitch, kSteepestPitch);
    requestFrame();
}

void MeshView::panBy(double dx, double dy)
{
    // Never so far that the figure cannot be found again.
    const double reach = 2.0 * std::max(width(), height()) * m_view.zoom;
    // In a 512-pixel view at zoom 1 the pan stays within ±1024 pixels; the bound widens as the
    // zoom grows.
    m_view.panX = std::clamp(m_view.panX + dx, -reach, reach);
    m_view.panY = std::clamp(m_view.panY + dy, -reach, reach);
    requestFrame();
}

void MeshView::zoomBy(double factor, std::optional<QPointF> towards)
{
    const double zoom = std::clamp(m_view.zoom * factor, kSmallestZoom, kLargestZoom);
    // ratio is the change actually applied after clamping, so at a zoom bound the ratio is 1 and
    // the pan does not move.
    const double ratio = zoom / m_view.zoom;
    // The point under towards stays put: its offset from the figure's place
    // on screen grows with the zoom.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF at = towards.value_or(centre) - centre;
    // At zoom 1 with no pan, one wheel notch 100 pixels right of centre gives ratio 1.15 and panX
    // = 100 - 100 × 1.15 = -15. The figure slides left as it grows, so the point under the pointer
    // stays put.
    m_view.panX = at.x() - (at.x() - m_view.panX) * ratio;
    m_view.panY = at.y() - (at.y() - m_view.panY) * ratio;
    m_view.zoom = zoom;
    requestFrame();
}

void MeshView::reset()
{
    // The projection is carried across the reset so the view stays in step with the Perspective
    // checkbox, which reset does not touch.
    const bool perspective = m_view.perspective;
    m_view = {};
    m_view.steadyFit = true;
    m_view.perspective = perspective;
    requestFrame();
}

void MeshView::showSide(Side side)
{
    m_view.yawDegrees = sideYaw(side);
    // Levelled as well as turned, so each side is seen straight on.
    m_view.pitchDegrees = 0;
    requestFrame();
}

void MeshView::setPerspective(bool on)
{
    m_view.perspective = on;
    requestFrame();
}

bool MeshView::handleKey(const QKeyEvent& event)
{
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
    // Shift turns the arrows from turning and tilting into panning by kPanStep pixels.
    case Qt::Key_Left: shift ? panBy(-kPanStep, 0) : turn(-kTurnStep); return true;
    case Qt::Key_Right: shift ? panBy(kPanStep, 0) : turn(kTurnStep); return true;
    case Qt::Key_Up: shift ? panBy(0, -kPanStep) : tilt(kTurnStep); return true;
    case Qt::Key_Down: shift ? panBy(0, kPanStep) : tilt(-kTurnStep); return true;
    // Both Plus and Equal zoom in, since + shares the = key on many layouts and Equal is what
    // arrives without Shift.
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(kZoomStep); return true;
    // 1 / kZoomStep undoes one + press exactly, unless a bound clamped either step.
    case Qt::Key_Minus: zoomBy(1 / kZoomStep); return true;
    case Qt::Key_Home:
    case Qt::Key_R: reset(); return true;
    case Qt::Key_1: showSide(Side::Front); return true;
    case Qt::Key_2: showSide(Side::Back); return true;
    case Qt::Key_3: showSide(Side::Left); return true;
    case Qt::Key_4: showSide(Side::Right); return true;
    // Unused keys return false so the caller passes them on; in the dialog, this is how Escape
    // still reaches QDialog.
    default: return false;
    }
}

void MeshView::requestFrame()
{
    // Width and height are at least 1, so a collapsed widget never asks for an empty frame. The
    // returned number is what frameCurrent compares with the shown frame's number.
    m_lastRequest = m_worker->request(m_view, std::max(width(), 1), std::max(height(), 1));
}

void MeshView::takeFrame()
{
    std::optional<MeshFrameWorker::Frame> frame = m_worker->takeFrame();
    // Two frames can finish before the first notice is handled; the first takeFrame then gets the
    // newer frame and the second finds nothing.
    if (!frame)
        return;
    // m_picture takes the pixels first, so the QImage below points into a buffer this view owns.
    m_picture = std::move(frame->image);
    m_frameStats = frame->stats;
    m_frameRequest = frame->request;
    // m_frame only looks at m_picture's pixels, which stay until the next frame.
    m_frame = QImage(m_picture.rgba.data(), m_picture.width, m_picture.height, m_picture.width * 4,
                     QImage::Format_RGBA8888);
    ++m_framesDrawn;
    // Schedules a repaint rather than painting now.
    update();
}

void MeshView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    // Before the first frame, m_frame is null and draws nothing, leaving the background and the
    // "Drawing…" text.
    painter.drawImage(0, 0, m_frame);
    QFont small = font();
    // One point smaller than the widget's font, but never under 7: a 9-point font gives 8, a
    // 7.5-point font gives 7.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
    painter.setFont(small);
    // Each band is one text line plus 6 pixels; the note band is two lines high so a wrapped note
    // fits.
    const int line = QFontMetrics(small).height() + 6;
    if (m_frame.isNull()) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Drawing\u2026"));
    }
    const QString note = limitNote();
    if (!note.isEmpty()) {
        const QRect top(0, 0, width(), 2 * line);
        painter.fillRect(top, QColor(0, 0, 0, 150));
        painter.setPen(QColor(255, 214, 120));
        painter.drawText(top.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::TextWordWrap, note);
    }
    // The hint band sits along the bottom edge, over the picture.
    const QRect bottom(0, height() - line, width(), line);
    painter.fillRect(bottom, QColor(0, 0, 0, 120));
    painter.setPen(QColor(230, 230, 230));
    painter.drawText(bottom, Qt::AlignCenter, hint());
}

// Every resize, including the first one when the widget is shown, asks for a frame at the new
// size.
void MeshView::resizeEvent(QResizeEvent*) { requestFrame(); }

void MeshView::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void MeshView::mousePressEvent(QMouseEvent* event)
{
    m_lastMouse = event->position();
    // The left button shows the grabbing hand used for turning; right or middle shows the move
    // cursor used for panning.
    setCursor(event->button() == Qt::LeftButton ? Qt::ClosedHandCursor : Qt::SizeAllCursor);
}

void MeshView::mouseMoveEvent(QMouseEvent* event)
{
    // Measured from the last press or move, so each event applies only its own motion.
    const QPointF delta = event->position() - m_lastMouse;
    m_lastMouse = event->position();
    // When right or middle is held together with left, the drag pans.
    if (event->buttons() & (Qt::RightButton | Qt::MiddleButton)) {
        panBy(delta.x(), delta.y());
    } else if (event->buttons() & Qt::LeftButton) {
        // Dragging right turns the front towards the right, as if pushing
        // the figure round; dragging down brings its top towards the viewer.
        m_view.yawDegrees = std::fmod(m_view.yawDegrees + delta.x() * kDegreesPerPixel, 360.0);
        // Yaw is set directly, and tilt() then makes the single frame request that covers both
        // changes.
        tilt(delta.y() * kDegreesPerPixel);
    }
}

void MeshView::mouseReleaseEvent(QMouseEvent*) { setCursor(Qt::OpenHandCursor); }

void MeshView::wheelEvent(QWheelEvent* event)
{
    // One notch is 120 units and integer division truncates: 240 gives 2 steps (factor 1.3225),
    // while a 60-unit touchpad delta gives 0 and is ignored.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        zoomBy(std::pow(kZoomStep, steps), event->position());
    // Accepted even when no zoom happened, so the wheel never passes on to the parent.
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
    m_view->setFixedSize(kViewSize, kViewSize);

    auto* controls = new QHBoxLayout;
    const auto addButton = [&](const char* name, const QString& caption, const QString& accessible,
                               const std::function<void()>& action) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(accessible);
        // Without auto-default, pressing Enter does not click whichever button has focus.
        button->setAutoDefault(false);
        // action is copied into the slot because the std::function passed to addButton is a
        // temporary that ends with the call.
        connect(button, &QPushButton::clicked, this, [this, action] {
            action();
            m_view->setFocus();  // the keys go on working on the figure
        });
        controls->addWidget(button);
    };
    // The & before each digit also gives the button an Alt+digit mnemonic.
    addButton("cmdFront", QStringLiteral("&1 Front"), QStringLiteral("Front view"),
              [this] { m_view->showSide(MeshView::Side::Front); });
    addButton("cmdBack", QStringLiteral("&2 Back"), QStringLiteral("Back view"),
              [this] { m_view->showSide(MeshView::Side::Back); });
    addButton("cmdLeft", QStringLiteral("&3 Left"), QStringLiteral("Left side view"),
              [this] { m_view->showSide(MeshView::Side::Left); });
    addButton("cmdRight", QStringLiteral("&4 Right"), QStringLiteral("Right side view"),
              [this] { m_view->showSide(MeshView::Side::Right); });
    addButton("cmdReset", QStringLiteral("&Reset"), QStringLiteral("Reset view"), [this] { m_view->reset(); });
    m_perspective = new QCheckBox(QStringLiteral("&Perspective"), this);
    m_perspective->setObjectName(QStringLiteral("chkPerspective"));
    m_perspective->setAccessibleName(QStringLiteral("Perspective view"));
    m_perspective->setToolTip(QStringLiteral("Nearer parts larger, as through a camera; off: orthographic"));
    // Only the checkbox changes the projection, and reset keeps it, so the box always matches the
    // view.
    connect(m_perspective, &QCheckBox::toggled, this, [this](bool on) { m_view->setPerspective(on); });
    controls->addStretch();
    controls->addWidget(m_perspective);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(controls);
    // Together with the view's fixed size, this makes the dialog take its layout's size and not be
    // resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The view takes focus at the start so the keys work on the figure at once.
    m_view->setFocus();
}

void MeshPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // The dialog asks the view first, so the view's keys still work while a button or the checkbox
    // has focus.
    if (m_view->handleKey(*event))
        event->accept();
    else
        QDialog::keyPressEvent(event);  // Escape closes the dialog
}

QString npcInSkinTitle(const std::string& npcName, const std::string& skinPath)
{
    QString title = QString::fromStdString(npcName);
    // Without a skin path, the title is the NPC's name alone.
    if (!skinPath.empty())
        title += QStringLiteral(" in ") + QString::fromStdString(gfstrFileFromPath(skinPath));
    return title;
}

bool openMeshPreview(QWidget* parent, const QString& title, const std::string& file,
                     const std::function<MeshPreviewContent()>& load, const std::string& detailFile)
{
    MeshPreviewContent content;
    try {
        // The hourglass lasts only as long as the load, ending when the try block is left, whether
        // load returns or throws.
        shell::Hourglass hourglass;
        content = load();
    } catch (const std::exception& e) {
        // A damaged mesh is the file's fault, not the program's: the player
        // is told which file, the reader's own words go to the details.
        const std::string details = (detailFile.empty() ? "" : "Mesh data read from " + detailFile + "\n") + e.what();
        platform::messages().messageWithDetails(
            kMeshPreviewTitle,
            "The mesh in " + file +
                " is damaged: parts of it are missing or out of place, so it cannot be shown in 3D.",
            details, platform::MessageIcon::Critical);
        return false;
    }
    // A load that returns without a mesh gets a warning with its own problem text, not the
    // damaged-file message.
    if (!content.mesh) {
        platform::messages().message(kMeshPreviewTitle, content.problem, platform::MessageIcon::Exclamation);
        return false;
    }
    // A title the load supplies takes precedence over the caller's.
    MeshPreviewWindow window(std::move(*content.mesh), std::move(content.texture),
                             content.title.empty() ? title : QString::fromStdString(content.title), parent);
    // exec blocks until the dialog closes; the dialog, its view and the worker's thread end on
    // return.
    window.exec();
    return true;
}

} // namespace app::preview3d
