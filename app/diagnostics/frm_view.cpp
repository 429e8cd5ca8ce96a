#include "app/diagnostics/frm_view.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/builder/preview_drawing.hpp"
#include "app/builder/window_support.hpp"
#include "app/diagnostics/viewer_logic.hpp"
#include "app/diagnostics/window_parts.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::diagnostics {

namespace {
constexpr int kPreviewSize = 512;
} // namespace

frmView::frmView(QWidget* parent) : FileNameDialog(parent)
{
    setObjectName(QStringLiteral("frmView"));
    setWindowTitle(QStringLiteral("Selected File Preview"));
    m_picPreview = new app::builder::CanvasBox(kPreviewSize, kPreviewSize, Qt::black, this);
    m_picPreview->setObjectName(QStringLiteral("picPreview"));
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    m_cmdFocus = focusSink(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picPreview);
    layout->addLayout(exitRow(m_cmdExit));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdExit, &QPushButton::clicked, this, &frmView::cmdExit_Click);
}

const QImage& frmView::previewImage() const { return m_picPreview->canvas(); }

void frmView::Form_Activate()
{
    // The caption names the package shown, so two previews can be told apart.
    setWindowTitle(QStringLiteral("Selected File Preview - ") + QString::fromStdString(gfstrFileFromPath(m_fileName)));
    m_cmdFocus->setFocus();
    repaint();
    ViewOutcome outcome;
    {
        app::builder::Hourglass hourglass;
        outcome = viewReplacementPackage(m_fileName);
    }
    if (!outcome.drawn)
        return;
    platform::guardedVoid("frmView", "Form_Activate",
                          [&] { app::builder::drawSkinPreview(*m_picPreview, m_picLoad, outcome.bitmapPath); });
}

void frmView::cmdExit_Click()
{
    m_cmdFocus->setFocus();
    close();
}

} // namespace app::diagnostics
