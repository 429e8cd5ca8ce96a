/*
 * Shows the creation date and the original skin package name of the replacement package
 * m_fileName. The details are read on activation with replacementPackageDetails, and both boxes
 * are read-only. Exit, or Enter wherever the focus is, closes the window. dateText and
 * skinPackageText return what the boxes show.
 */
#include "app/diagnostics/frm_rep_pack_details.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/diagnostics/viewer_logic.hpp"
#include "app/diagnostics/window_parts.hpp"

namespace app::diagnostics {

frmRepPackDetails::frmRepPackDetails(QWidget* parent) : FileNameDialog(parent)
{
    setObjectName(QStringLiteral("frmRepPackDetails"));
    setWindowTitle(QStringLiteral("NPC Replacement Package Details"));
    m_txtDate = readOnlyBox("txtDate", this);
    m_txtSkinPackage = readOnlyBox("txtSkinPackage", this);
    // Widened so that long file names stay readable in the read-only boxes.
    for (QLineEdit* box : {m_txtDate, m_txtSkinPackage})
        box->setMinimumWidth(360);
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    m_cmdExit->setDefault(true);  // Enter closes the report, wherever the focus is
    m_cmdFocus = focusSink(this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Package Creation Date"), this), 0, 0);
    grid->addWidget(m_txtDate, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Original Skin Package Filename"), this), 2, 0);
    grid->addWidget(m_txtSkinPackage, 3, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(exitRow(m_cmdExit));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdExit, &QPushButton::clicked, this, &frmRepPackDetails::cmdExit_Click);
}

std::string frmRepPackDetails::dateText() const { return m_txtDate->text().toStdString(); }
std::string frmRepPackDetails::skinPackageText() const { return m_txtSkinPackage->text().toStdString(); }

void frmRepPackDetails::Form_Activate()
{
    // Focus goes to the sink before anything else, so no box or button holds it when the window
    // opens.
    m_cmdFocus->setFocus();
    const PackageDetails details = replacementPackageDetails(m_fileName);
    // For a corrupt or missing package both boxes keep their text, empty on a first showing, and
    // no message is shown here.
    if (details.corrupt || details.missing)
        return;
    m_txtDate->setText(QString::fromStdString(details.created));
    m_txtSkinPackage->setText(QString::fromStdString(details.skinPackage));
}

// Focus is moved to the sink before the window closes, as on activation.
void frmRepPackDetails::cmdExit_Click()
{
    m_cmdFocus->setFocus();
    close();
}

} // namespace app::diagnostics
