#pragma once
// frmMain: the hub once start-up is done. Seven buttons in a column, the
// versions, and two pictures of base-game NPCs, one of which changes every
// second while no tool window is open.
#include <array>
#include <cstdint>

#include <QWidget>

#include "platform/message_service.hpp"

class QLabel;
class QPushButton;
class QTimer;

namespace app::shell {

/// One picDisplay box: a cell of the NPC strip inside a one-pixel border.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    /// Paints the cell of strip starting at x = cell * 98 with the picture's
    /// corner at (-1, -1) of the area inside the border; the drawing stays.
    void paintCell(const QImage& strip, int cell);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_canvas;
};

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(platform::MessageService& messages, QWidget* parent = nullptr);

    /// One tick of tmrDisplay.
    void tmrDisplay_Timer();
    /// The window became active / another window of the program did.
    void Form_Activate();
    void Form_Deactivate();

    QTimer& tmrDisplay() const { return *m_tmrDisplay; }
    /// The box painted last (0 left, 1 right) and the cell it shows.
    int displayBox() const { return m_displayBox; }
    int lastPicture() const { return m_lastPicture; }
    PictureBox& picDisplay(int index) const { return *m_picDisplay[static_cast<std::size_t>(index)]; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    /// Files dropped on the window are opened as the program opens files
    /// named on its command line.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void cmdCreate_Click();
    void cmdManage_Click();
    void cmdCreateSet_Click();
    void cmdInstallSet_Click();
    void cmdSearch_Click();
    void cmdTest_Click();
    void cmdExit_Click();
    void picDisplay_DblClick();

private:
    void Form_Load();
    void Form_DblClick();
    void openTool(int button, const char* procedure, bool owned);

    platform::MessageService& m_messages;
    std::array<PictureBox*, 2> m_picDisplay{};
    QTimer* m_tmrDisplay;
    QLabel* m_lblDLLversion;
    QPushButton* m_cmdFocus;
    int m_displayBox = 0;
    int m_lastPicture = 0;
};

} // namespace app::shell
