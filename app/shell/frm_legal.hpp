#pragma once
// frmLegal: the disclaimer shown once at start-up, closed with OK.
#include <QDialog>

namespace app::shell {

class frmLegal : public QDialog {
    Q_OBJECT
public:
    explicit frmLegal(QWidget* parent = nullptr);

private slots:
    void cmdExit_Click();
};

} // namespace app::shell
