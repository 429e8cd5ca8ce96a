/*
 * Shows the disclaimer read-only in a fixed-size dialog whose single OK button accepts it.
 */
#include "app/shell/frm_legal.hpp"

#include <QPlainTextEdit>
#include <QPushButton>

namespace app::shell {
namespace {
const char* const kDisclaimer =
    "Gladewick is free software made by players for players. It is not made, supported or endorsed by the "
    "makers or publishers of The Sims 2.\n\n"
    "Gladewick writes replacement packages into your game's SavedSims folder and keeps its own copies in its "
    "storage folder. It never changes the game's own files, but any change to the content your game loads "
    "carries some risk. Back up your neighbourhoods and your SavedSims folder before you install "
    "replacements.\n\n"
    "The program is provided \"as is\", without warranty of any kind. You use it at your own risk. The authors "
    "are not liable for any damage to your game, your saved games, your computer or your data that may "
    "result from using it.\n\n"
    "Click OK to accept these terms and continue.";
}

frmLegal::frmLegal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLegal"));
    setWindowTitle(QStringLiteral("Disclaimer of Liability"));
    // The children are placed by absolute coordinates inside this fixed 460 by 330 area; no layout
    // manager is used.
    setFixedSize(460, 330);

    auto* text1 = new QPlainTextEdit(QString::fromUtf8(kDisclaimer), this);
    text1->setObjectName(QStringLiteral("Text1"));
    text1->setReadOnly(true);
    text1->setTabChangesFocus(true);
    // There is a 12 px margin on three sides: 12 + 436 + 12 = 460 wide. The text box ends at y =
    // 278, which leaves a 10 px gap above the button.
    text1->setGeometry(12, 12, 436, 266);

    auto* cmdExit = new QPushButton(QStringLiteral("OK"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // x = (460 - 100) / 2 = 180 centres the button. It spans y 288 to 318, which leaves 12 px
    // below it.
    cmdExit->setGeometry(180, 288, 100, 30);
    cmdExit->setDefault(true);
    connect(cmdExit, &QPushButton::clicked, this, &frmLegal::cmdExit_Click);
}

// accept() ends exec() with QDialog::Accepted.
void frmLegal::cmdExit_Click() { accept(); }

} // namespace app::shell
