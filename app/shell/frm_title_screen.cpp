/*
 * The title screen shows the title picture and a five-step progress bar. On its first show or
 * activation, it runs the start-up sequence exactly once: start-up checks, game-package loading
 * with progress in fifths, a minimum display wait, type IDs, the disclaimer, the main window, and
 * then closing itself. Steps holds the replaceable stages; the constructor fills any empty one
 * except showMain with a default. A failed check prints the reason to standard error, shows it in
 * a message box and ends with kExitFatal.
 */
#include "app/shell/frm_title_screen.hpp"

#include <iostream>

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>

#include "app/shell/frm_legal.hpp"
#include "app/shell/pictures.hpp"
#include "app/shell/program_end.hpp"
#include "app/shell/startup_help.hpp"
#include "core/package/identifiers.hpp"
#include "platform/error_trap.hpp"
#include "platform/program_folder.hpp"

namespace app::shell {

ProgressBox::ProgressBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picStatus"));
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressBox::drawFifths(int k)
{
    // The progress only grows and is capped at 5: after 3, a call with 2 keeps 3 and a call with 7
    // gives 5.
    if (k > m_fifths)
        m_fifths = k > 5 ? 5 : k;
    // repaint() paints at once, because the caller is busy loading and the event loop does not run
    // in between.
    repaint();
}

void ProgressBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The red part is width * fifths / 5, so a 300 px bar at 2 fifths is 120 px red.
    p.fillRect(QRect(0, 0, width() * m_fifths / 5, height()), QColor(255, 0, 0));
    p.setPen(QColor(90, 90, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void waitForNextSecond()
{
    // The original busy wait froze the window; this one keeps it painting.
    const qint64 until = QDateTime::currentSecsSinceEpoch() + 1;
    while (QDateTime::currentSecsSinceEpoch() < until) {
        // User input is held back during the wait, while painting and other events still run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}

frmTitleScreen::frmTitleScreen(platform::MessageService& messages, Steps steps, QWidget* parent)
    : QWidget(parent), m_messages(messages), m_steps(std::move(steps))
{
    setObjectName(QStringLiteral("frmTitleScreen"));
    setWindowTitle(QStringLiteral("Gladewick"));
    // Only empty stages are filled, so a stage the caller supplies is kept.
    if (!m_steps.minimumDisplay)
        m_steps.minimumDisplay = &waitForNextSecond;
    if (!m_steps.fatalDetails)
        m_steps.fatalDetails = [](const std::string& fatal) { return startupFatalDetail(fatal, platform::programFolder()); };
    if (!m_steps.showDisclaimer)
        m_steps.showDisclaimer = [](QWidget* owner) { frmLegal(owner).exec(); };

    const QImage title = pictures::title();
    auto* picture2 = new QLabel(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setPixmap(QPixmap::fromImage(title));
    picture2->setGeometry(0, 0, title.width(), title.height());

    m_picStatus = new ProgressBox(this);
    // The bar sits 8 px under the picture, with 10 px margins on each side and a height of 14 px,
    // inside the 30 px added below the title.
    m_picStatus->setGeometry(10, title.height() + 8, title.width() - 20, 14);
    setFixedSize(title.width(), title.height() + 30);
}

bool frmTitleScreen::event(QEvent* event)
{
    // Activation starts the sequence; showing does too, because without a
    // window manager (a bare X server, some kiosk sessions) no window is
    // ever activated.
    const bool activated = event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
    // Several events can queue a call; Form_Activate's own check lets only the first one run.
    if (activated && !m_started)
        QTimer::singleShot(0, this, &frmTitleScreen::Form_Activate);  // after the window has painted
    return QWidget::event(event);
}

void frmTitleScreen::Form_Activate()
{
    if (m_started)
        return;
    // The flag is set before the sequence starts, because the sequence processes events that could
    // otherwise start it again.
    m_started = true;
    platform::guardedVoid("frmTitleScreen", "Form_Activate", [this] { runSequence(); });
}

void frmTitleScreen::runSequence()
{
    glngErrLocation = 1000;
    repaint();
    // runStartupChecks returns the fatal reason, or nothing when every check passes.
    if (const auto fatal = runStartupChecks(platform::programFolder(), m_steps.seams)) {
        // What was tried goes to standard error too, for a start from a terminal.
        const std::string details = m_steps.fatalDetails(*fatal);
        std::cerr << kFatalTitle << ": " << *fatal << '\n' << details << std::endl;
        m_messages.messageWithDetails(kFatalTitle, *fatal, details, platform::MessageIcon::Critical);
        endProgram(kExitFatal);
        return;
    }
    // Each fifth that the loading reports moves the bar; at the fourth, the whole window is also
    // repainted before and after.
    loadGamePackages([this](int fifths) {
        if (fifths == 4)
            repaint();
        m_picStatus->drawFifths(fifths);
        if (fifths == 4)
            repaint();
    });

    glngErrLocation = 7000;
    m_steps.minimumDisplay();
    gsLoadTypeIDs();
    // The disclaimer comes before the main window, and the title screen closes only after showMain
    // returns.
    m_steps.showDisclaimer(this);
    if (m_steps.showMain)
        m_steps.showMain();
    close();
}

} // namespace app::shell
