/*
 * Progress dialog for the unknown search. On activation it searches gstrDataPath under the
 * hourglass, draws progress into picStatus, stores the findings and accepts itself. Callers read
 * result() after exec.
 */
#include "app/diagnostics/frm_find_rogues.hpp"

#include <QVBoxLayout>

#include "app/builder/window_support.hpp"
#include "platform/game_folders.hpp"

namespace app::diagnostics {

frmFindRogues::frmFindRogues(QWidget* parent) : ActivatedDialog(parent)
{
    setObjectName(QStringLiteral("frmFindRogues"));
    setWindowTitle(QStringLiteral("Searching For Unknown NPC Replacement  Packages"));
    // A 400 by 20 white canvas that drawProgressBar fills from the left.
    m_picStatus = new app::builder::CanvasBox(400, 20, Qt::white, this);
    m_picStatus->setObjectName(QStringLiteral("picStatus"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picStatus);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

const QImage& frmFindRogues::statusImage() const { return m_picStatus->canvas(); }

void frmFindRogues::Form_Activate()
{
    {
        // repaint draws the window before the search blocks. The inner scope ends the hourglass
        // before accept closes the dialog.
        app::builder::Hourglass hourglass;
        repaint();
        m_result = searchUnknownReplacements(gstrDataPath, [this](int done, int total) { drawProgress(done, total); });
    }
    accept();
}

void frmFindRogues::drawProgress(int done, int total) { app::builder::drawProgressBar(*m_picStatus, done, total); }

} // namespace app::diagnostics
