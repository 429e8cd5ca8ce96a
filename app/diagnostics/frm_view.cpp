#include "app/diagnostics/frm_view.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/builder/builder_pictures.hpp"
#include "app/builder/window_support.hpp"
#include "app/diagnostics/viewer_logic.hpp"
#include "app/diagnostics/window_parts.hpp"
#include "platform/error_trap.hpp"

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
    m_cmdFocus->setFocus();
    repaint();
    ViewOutcome outcome;
    {
        app::builder::Hourglass hourglass;
        outcome = viewReplacementPackage(m_fileName);
    }
    if (!outcome.drawn)
        return;
    platform::guardedVoid("frmView", "Form_Activate", [&] {
        m_picLoad = QImage();
        if (outcome.bitmapPath)
            m_picLoad.load(QString::fromStdString(*outcome.bitmapPath));
        if (m_picLoad.isNull())  // no texture to preview, or a bitmap Qt cannot read
            m_picLoad = app::builder::noPreviewPicture();
        QPainter painter(&m_picPreview->canvas());
        painter.drawImage(QRect(0, 0, kPreviewSize, kPreviewSize), m_picLoad);
        painter.end();
        m_picPreview->update();
    });
}

void frmView::cmdExit_Click()
{
    m_cmdFocus->setFocus();
    close();
}

} // namespace app::diagnostics
