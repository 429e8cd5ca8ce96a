/*
 * Runs the custom mesh search behind a small modal window. The first show queues Form_Activate,
 * which repaints, then runs findCustomMesh on the stored request while its progress callback
 * redraws picStatus. It then keeps the package name found and closes the window with accept.
 */
#include "app/builder/frm_find_mesh.hpp"

#include <QTimer>
#include <QVBoxLayout>

#include "app/builder/window_support.hpp"
#include "platform/error_trap.hpp"

namespace app::builder {

frmFindMesh::frmFindMesh(MeshSearchRequest request, QWidget* parent) : QDialog(parent), m_request(std::move(request))
{
    setObjectName(QStringLiteral("frmFindMesh"));
    setWindowTitle(QStringLiteral("Searching For Matching Custom Mesh"));
    setModal(true);
    m_picStatus = new CanvasBox(400, 20, Qt::white, this);
    m_picStatus->setObjectName(QStringLiteral("picStatus"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picStatus);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

const QImage& frmFindMesh::statusImage() const { return m_picStatus->canvas(); }

void frmFindMesh::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Searched once, after the window has had the chance to paint itself.
    if (!m_searched) {
        m_searched = true;
        QTimer::singleShot(0, this, &frmFindMesh::Form_Activate);
    }
}

void frmFindMesh::Form_Activate()
{
    {
        // The hourglass lives only in this inner block, so it is gone before accept closes the
        // window.
        Hourglass hourglass;
        platform::guardedVoid("frmFindMesh", "Form_Activate", [&] {
            glngErrLocation = 1000;
            // Paints the window now, before the search holds the event loop.
            repaint();
            m_meshPackageName = findCustomMesh(m_request, [this](int done, int total) { drawProgress(done, total); });
        });
    }
    accept();
}

// done and total go straight to the shared bar drawing on picStatus.
void frmFindMesh::drawProgress(int done, int total) { drawProgressBar(*m_picStatus, done, total); }

} // namespace app::builder
