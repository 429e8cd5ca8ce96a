/*
 * The hub window places two PictureBoxes at its edges with a column of seven buttons between them,
 * and loads the catalogue globals while it is being built. While the window is active, tmrDisplay
 * paints a random base-game strip cell into the two boxes in turn, once a second. Each button goes
 * through openTool, which looks up the opener registered for its ToolButton and runs it under
 * platform::guardedVoid. Dropped files go to the registered package opener. Both Exit and closing
 * the window call endProgram with kExitNormal.
 */
#include "app/shell/frm_main.hpp"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "app/shell/dropped_files.hpp"
#include "app/shell/frm_bmps.hpp"
#include "app/shell/keyboard_conventions.hpp"
#include "app/shell/pictures.hpp"
#include "app/shell/program_end.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/tool_openers.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/error_trap.hpp"
#include "platform/support_library.hpp"
#include "platform/timing.hpp"
#include "platform/version.hpp"

namespace app::shell {
namespace {

// This must match the number of cells in picNPCs(0), the base-game strip, because the random pick
// ranges over them.
constexpr int kBaseGameCells = 30;
// A box is one strip cell plus a one-pixel border on each side.
constexpr int kBoxWidth = pictures::kCellWidth + 2;
constexpr int kBoxHeight = pictures::kCellHeight + 2;

struct ButtonSpec {
    const char* name;
    const char* caption;
};
// The seven buttons, top to bottom.
constexpr ButtonSpec kButtons[] = {
    {"cmdCreate", "Create an NPC replacement package."},
    {"cmdManage", "Manage NPC replacement packages."},
    {"cmdCreateSet", "Create a set of NPC replacements."},
    {"cmdInstallSet", "Install a set of NPC replacements."},
    {"cmdSearch", "Search for \"unknown\" NPC replacement packages."},
    {"cmdTest", "Test NPC replacement package integrity."},
    {"cmdExit", "Exit this program."},
};

// The button is placed by absolute geometry; autoDefault is off so that focus never turns it into
// the default button.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const QRect& where)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(where);
    b->setAutoDefault(false);
    return b;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), m_canvas(kBoxWidth, kBoxHeight, QImage::Format_RGB32)
{
    // The window colour fills the area that no cell has painted yet; it also fills the one-pixel
    // right and bottom strip that a cell drawn at (0, 0) leaves free.
    m_canvas.fill(palette().color(QPalette::Window));
    setFixedSize(kBoxWidth, kBoxHeight);
}

void PictureBox::paintCell(const QImage& strip, int cell)
{
    // The cell is drawn into the persistent canvas, not the widget, so it survives later repaints;
    // for example, cell 3 is read from x = 3 * kCellWidth.
    QPainter p(&m_canvas);
    // The inside of the border starts at (1, 1); the picture's corner goes
    // to (-1, -1) of it, which is (0, 0) of the box.
    p.drawImage(QPoint(0, 0), strip, QRect(cell * pictures::kCellWidth, 0, pictures::kCellWidth, pictures::kCellHeight));
    p.end();
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas);
    p.setPen(QColor(60, 60, 60));
    // The border is drawn over the canvas edges last. The rectangle is shrunk by one pixel because
    // a one-pixel pen draws one pixel past width and height.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// frmMain connects this to picDisplay_DblClick.
void PictureBox::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

frmMain::frmMain(platform::MessageService& messages, QWidget* parent) : QWidget(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("frmMain"));
    // Layout: 10 px margin, left box, 10 px gap, 320 px button column, 10 px gap, right box, 10 px
    // margin. That gives 2 * kBoxWidth + 360, and columnX = 10 + kBoxWidth + 10.
    const int columnX = kBoxWidth + 20;
    const int columnWidth = 320;
    const int width = 2 * kBoxWidth + columnWidth + 40;
    // The extra 44 px holds the top margin and the version label under the boxes.
    setFixedSize(width, kBoxHeight + 44);

    for (std::size_t i = 0; i < m_picDisplay.size(); ++i) {
        m_picDisplay[i] = new PictureBox(this);
        m_picDisplay[i]->setObjectName(QStringLiteral("picDisplay%1").arg(i));
        m_picDisplay[i]->setAccessibleName(i == 0 ? QStringLiteral("NPC picture, left") : QStringLiteral("NPC picture, right"));
        m_picDisplay[i]->move(i == 0 ? 10 : width - 10 - kBoxWidth, 10);
        connect(m_picDisplay[i], &PictureBox::doubleClicked, this, &frmMain::picDisplay_DblClick);
    }

    using Handler = void (frmMain::*)();
    // This array pairs by index with kButtons, so reordering one without the other connects
    // buttons to the wrong handlers.
    constexpr Handler handlers[] = {&frmMain::cmdCreate_Click,     &frmMain::cmdManage_Click, &frmMain::cmdCreateSet_Click,
                                    &frmMain::cmdInstallSet_Click, &frmMain::cmdSearch_Click, &frmMain::cmdTest_Click,
                                    &frmMain::cmdExit_Click};
    // The seven buttons share the box height. Each slot is step pixels tall, each button is step -
    // 6, and integer division drops any remainder.
    const int step = kBoxHeight / 7;
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        QPushButton* b = makeButton(this, kButtons[i].name, kButtons[i].caption,
                                    {columnX, 10 + static_cast<int>(i) * step, columnWidth, step - 6});
        connect(b, &QPushButton::clicked, this, handlers[i]);
    }
    // The off-screen button takes keyboard focus after each click, so no visible button keeps the
    // focus.
    m_cmdFocus = makeButton(this, "cmdFocus", "Command1", {-300, -300, 80, 24});
    // Two test buttons of the original layout, below the visible area; they
    // do nothing, and Tab does not reach them.
    keepOutOfTabOrder(*makeButton(this, "cmdCompTest", "Comp Test 1", {10, height() + 40, 100, 24}));
    keepOutOfTabOrder(*makeButton(this, "cmdCompTest2", "Comp Test 2", {120, height() + 40, 100, 24}));

    m_lblDLLversion = new QLabel(this);
    m_lblDLLversion->setObjectName(QStringLiteral("lblDLLversion"));
    // The label sits in the 26 px strip at the bottom of the window.
    m_lblDLLversion->setGeometry(10, height() - 26, width - 20, 20);
    m_lblDLLversion->setAlignment(Qt::AlignCenter);

    m_tmrDisplay = new QTimer(this);
    m_tmrDisplay->setObjectName(QStringLiteral("tmrDisplay"));
    // The timer only starts in Form_Activate, so nothing ticks before the window is shown.
    m_tmrDisplay->setInterval(1000);
    connect(m_tmrDisplay, &QTimer::timeout, this, &frmMain::tmrDisplay_Timer);

    setAcceptDrops(true);
    // Form_Load runs last because it writes into m_lblDLLversion, which must already exist.
    Form_Load();
}

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    // The drop is refused when no package opener is registered, so the cursor shows that nothing
    // can be dropped.
    if (event->mimeData()->hasUrls() && packageOpener())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event)
{
    // The names are copied out now, because the mime data belongs to the drop event.
    const std::vector<std::string> files = app::shell::droppedFiles(*event->mimeData());
    event->acceptProposedAction();
    // The opening is deferred to the event loop, so the drop finishes first. The opener is looked
    // up again when the deferred call runs, and the files are opened in drop order with this
    // window as owner.
    QTimer::singleShot(0, this, [this, files] {
        if (const PackageOpener open = packageOpener())
            for (const std::string& file : files)
                open(this, file);
    });
}

void frmMain::Form_Load()
{
    // Failures go to the error trap with glngErrLocation set to 1000. The mesh IDs, material IDs,
    // NPC names and save paths load in this order, before the caption and the version label are
    // set.
    platform::guardedVoid("frmMain", "Form_Load", [this] {
        glngErrLocation = 1000;
        gsLoadMeshIDs();
        gsLoadTXMTIDs();
        gsLoadNPCnames();
        gsMakeSavePaths();
        setWindowTitle(QString::fromStdString(platform::versionCaption()));
        m_lblDLLversion->setText(QStringLiteral("Vell Support DLL Version ") +
                                 QString::fromStdString(shortestNumberText(GetDLLversion())));
    });
}

// Showing counts as the first activation: without a window manager no
// window is ever activated, and the display would never start.
void frmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // This comes after the base showEvent, so the timer and the focus start once the window is
    // shown.
    Form_Activate();
}

void frmMain::changeEvent(QEvent* event)
{
    // When a tool window takes activation, the timer stops; when frmMain gets it back, the timer
    // starts again.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
    }
    QWidget::changeEvent(event);
}

void frmMain::Form_Activate()
{
    // start() restarts an already running timer, so repeated activations do not stack ticks.
    m_tmrDisplay->start();
    m_cmdFocus->setFocus();
}

void frmMain::Form_Deactivate() { m_tmrDisplay->stop(); }

void frmMain::tmrDisplay_Timer()
{
    platform::guardedVoid("frmMain", "tmrDisplay_Timer", [this] {
        glngErrLocation = 1000;
        // The boxes alternate 1, 0, 1, … and the first tick paints the right box, because
        // m_displayBox starts at 0.
        m_displayBox = m_displayBox == 0 ? 1 : 0;
        int picture = gfintRandom(0, kBaseGameCells - 1);
        // Draws again until the cell differs from the last one painted, which is the one the other
        // box shows. Since m_lastPicture starts at 0, the first tick never shows cell 0.
        while (picture == m_lastPicture)
            picture = gfintRandom(0, kBaseGameCells - 1);
        m_lastPicture = picture;
        picDisplay(m_displayBox).paintCell(frmBMPs::instance().picNPCs(0), picture);
    });
}

void frmMain::picDisplay_DblClick()
{
    // Once the boxes are hidden, double-clicks on their area reach frmMain itself, whose
    // Form_DblClick shows them again.
    for (PictureBox* box : m_picDisplay)
        box->hide();
}

void frmMain::Form_DblClick()
{
    for (PictureBox* box : m_picDisplay)
        box->show();
}

void frmMain::mouseDoubleClickEvent(QMouseEvent*) { Form_DblClick(); }

// The int is cast back to ToolButton. When owned is false (only cmdCreate passes false), the tool
// opens with no owner. A button whose opener is not registered does nothing.
void frmMain::openTool(int button, const char* procedure, bool owned)
{
    m_cmdFocus->setFocus();
    platform::guardedVoid("frmMain", procedure, [&] {
        glngErrLocation = 1000;
        if (const ToolOpener open = toolOpener(static_cast<ToolButton>(button)))
            open(owned ? this : nullptr);
    });
}

void frmMain::cmdCreate_Click() { openTool(static_cast<int>(ToolButton::Create), "cmdCreate_Click", false); }
void frmMain::cmdManage_Click() { openTool(static_cast<int>(ToolButton::Manage), "cmdManage_Click", true); }
void frmMain::cmdCreateSet_Click() { openTool(static_cast<int>(ToolButton::CreateSet), "cmdCreateSet_Click", true); }
void frmMain::cmdInstallSet_Click() { openTool(static_cast<int>(ToolButton::InstallSet), "cmdInstallSet_Click", true); }
void frmMain::cmdSearch_Click() { openTool(static_cast<int>(ToolButton::Search), "cmdSearch_Click", true); }
void frmMain::cmdTest_Click() { openTool(static_cast<int>(ToolButton::Test), "cmdTest_Click", true); }

// Exit and the window's close box both end the program the same way.
void frmMain::cmdExit_Click() { endProgram(kExitNormal); }

void frmMain::closeEvent(QCloseEvent* event)
{
    endProgram(kExitNormal);
    // This is reached only when endProgram returns, and the base handler then accepts the close.
    QWidget::closeEvent(event);
}

} // namespace app::shell
