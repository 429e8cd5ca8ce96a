/*
 * Shows the picker's current skin on its body without holding up the window. showSkin bumps a
 * shared atomic generation and emits readRequested, which reaches a BodyReader living on m_thread;
 * the reader skips requests that are already stale, reads the skin and emits bodyRead back to the
 * window's thread. bodyRead drops answers whose generation is no longer current, then shows either
 * a new MeshView or the status label. The stacked layout holds the status label for good and at
 * most one MeshView beside it.
 */
#include "app/builder/picker_body_view.hpp"

#include <QLabel>
#include <QStackedLayout>

#include "app/builder/dressed_figure.hpp"
#include "app/builder/mesh_preview_window.hpp"
#include "platform/quiet_thread.hpp"

namespace app::builder {

namespace {
const QString kNoSkinText = QStringLiteral("Choose a skin to see it on its body");
} // namespace

// A request with no mesh resolver emits nothing, so no ready signal follows for it.
void BodyReader::read(int generation, const QString& path, std::shared_ptr<SkinMeshResolver> meshes)
{
    // Only the latest row counts: rows passed over while this one was read are skipped.
    if (generation != m_current->load() || !meshes)
        return;
    // Keeps the resolution's message boxes off this worker thread for the whole read.
    const platform::QuietThreadScope quiet;
    auto skin = std::make_shared<SkinOnBody>();
    // A read that throws becomes a skin without a mesh whose stop message is the exception's text,
    // so the view shows "Mesh not found" with that text as tooltip.
    try {
        *skin = readSkinOnBody(path.toStdString(), *meshes);
    } catch (const std::exception& e) {
        skin->mesh = SkinMesh{};
        skin->mesh.stop = {"Skin Load Failure", e.what()};
    }
    emit bodyRead(generation, std::move(skin));
}

PickerBodyView::PickerBodyView(QWidget* parent) : QWidget(parent)
{
    // Both shared_ptr types cross threads in queued signals, which needs them registered.
    qRegisterMetaType<std::shared_ptr<const SkinOnBody>>();
    qRegisterMetaType<std::shared_ptr<SkinMeshResolver>>();
    setObjectName(QStringLiteral("picBodyView"));
    setFixedHeight(kHeight);
    m_lblStatus = new QLabel(this);
    m_lblStatus->setMinimumSize(1, 1);
    m_lblStatus->setObjectName(QStringLiteral("lblBodyStatus"));
    m_lblStatus->setAlignment(Qt::AlignCenter);
    m_lblStatus->setWordWrap(true);
    // The view's own ground, so that the empty view still reads as one.
    m_lblStatus->setAutoFillBackground(true);
    QPalette ground = m_lblStatus->palette();
    ground.setColor(QPalette::Window, QColor(58, 62, 70));
    ground.setColor(QPalette::WindowText, QColor(230, 230, 230));
    m_lblStatus->setPalette(ground);
    m_lblStatus->setText(kNoSkinText);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_lblStatus);

    // The reader has no parent so it can move to the thread; it is deleted there once the thread
    // finishes.
    auto* reader = new BodyReader(m_current);
    reader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, reader, &QObject::deleteLater);
    connect(this, &PickerBodyView::readRequested, reader, &BodyReader::read);
    connect(reader, &BodyReader::bodyRead, this, &PickerBodyView::bodyRead);
    m_thread.start();
}

PickerBodyView::~PickerBodyView()
{
    // Bumping the generation makes every read still queued skip its work before the thread is told
    // to stop and waited for.
    ++*m_current;
    m_thread.quit();
    m_thread.wait();
}

QString PickerBodyView::statusText() const { return m_view ? QString() : m_lblStatus->text(); }

void PickerBodyView::showSkin(const std::string& path)
{
    // Repeating the path shown or asked for does nothing, so a failed path is not read again until
    // another one came in between.
    if (path == m_requestedPath)
        return;
    m_requestedPath = path;
    // An empty path still bumps the generation, so a late answer for the previous skin is dropped;
    // the hint is shown at once and no ready is emitted.
    const int generation = ++*m_current;
    if (path.empty()) {
        showStatus(kNoSkinText, QString());
        m_shownPath.clear();
        return;
    }
    emit readRequested(generation, QString::fromStdString(path), m_meshes);
}

void PickerBodyView::bodyRead(int generation, std::shared_ptr<const SkinOnBody> skin)
{
    if (generation != m_current->load())
        return;
    if (!skin->mesh.mesh) {
        showStatus(QStringLiteral("Mesh not found"), QString::fromStdString(skin->mesh.stop.text));
    } else {
        // The new view is shown before the old one is removed, so the stack never stands empty in
        // between.
        auto* view = new MeshView(*skin->mesh.mesh, skin->texture, this);
        // The picker's room beside the texture preview, whatever it is.
        view->setMinimumSize(1, 1);
        view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        view->setFocusPolicy(Qt::ClickFocus);  // Tab goes from the lists to the buttons
        m_stack->addWidget(view);
        m_stack->setCurrentWidget(view);
        if (m_view) {
            m_stack->removeWidget(m_view);
            m_view->deleteLater();
        }
        m_view = view;
    }
    // Any newer request would have bumped the generation, so m_requestedPath is still the path
    // this answer was read for.
    m_shownPath = m_requestedPath;
    emit ready();
}

void PickerBodyView::showStatus(const QString& text, const QString& tip)
{
    if (m_view) {
        m_stack->removeWidget(m_view);
        m_view->deleteLater();
        m_view = nullptr;
    }
    m_lblStatus->setText(text);
    m_lblStatus->setToolTip(tip);
    m_stack->setCurrentWidget(m_lblStatus);
}

} // namespace app::builder
