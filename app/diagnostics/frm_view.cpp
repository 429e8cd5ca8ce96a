#include "app/diagnostics/frm_view.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/preview3d/mesh_preview_window.hpp"
#include "app/builder/preview_drawing.hpp"
#include "app/builder/window_support.hpp"
#include "app/diagnostics/replacement_mesh_preview.hpp"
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
    // Made in the order they stand in, left to right, which is the Tab order.
    m_cmd3DPreview = actionButton("cmd3DPreview", "3D Preview", this);
    m_cmd3DPreview->setEnabled(false);  // until the activation has read the package
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    m_cmdFocus = focusSink(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picPreview);
    QHBoxLayout* bottom = exitRow(m_cmdExit);
    bottom->insertWidget(0, m_cmd3DPreview);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdExit, &QPushButton::clicked, this, &frmView::cmdExit_Click);
    connect(m_cmd3DPreview, &QPushButton::clicked, this, &frmView::cmd3DPreview_Click);
}

const QImage& frmView::previewImage() const { return m_picPreview->canvas(); }

void frmView::Form_Activate()
{
    // The caption names the package shown, so two previews can be told apart.
    setWindowTitle(QStringLiteral("Selected File Preview - ") + QString::fromStdString(gfstrFileFromPath(m_fileName)));
    repaint();
    ViewOutcome outcome;
    {
        app::builder::Hourglass hourglass;
        outcome = viewReplacementPackage(m_fileName);
    }
    m_skinPackagePath = outcome.skinPackagePath;
    m_cmd3DPreview->setEnabled(outcome.packageRead);  // a damaged or missing package has no mesh to show
    m_cmdFocus->setFocus();  // parked once the buttons are known, so the start finds the first one
    if (!outcome.drawn)
        return;
    platform::guardedVoid("frmView", "Form_Activate",
                          [&] { app::builder::drawSkinPreview(*m_picPreview, m_picLoad, outcome.bitmapPath); });
}

void frmView::cmd3DPreview_Click()
{
    platform::guardedVoid("frmView", "cmd3DPreview_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // The package's own mesh data; the skin's texture when the skin was found, grey otherwise.
        app::preview3d::openMeshPreview(this, {}, m_fileName, [&] {
            ReplacementPreview preview = replacementMeshPreview(m_fileName, m_skinPackagePath);
            return app::preview3d::MeshPreviewContent{
                std::move(preview.mesh.mesh), preview.mesh.problem, std::move(preview.texture),
                app::preview3d::npcInSkinTitle(preview.npcName, m_skinPackagePath).toStdString()};
        });
    });
}

void frmView::cmdExit_Click()
{
    m_cmdFocus->setFocus();
    close();
}

} // namespace app::diagnostics
