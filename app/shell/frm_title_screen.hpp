#pragma once
// frmTitleScreen: the first window. Its first activation runs the start-up:
// the folder and version checks, the game package loads under a red
// progress bar, the disclaimer, and then the main window.
#include <functional>

#include <QWidget>

#include "app/shell/startup.hpp"
#include "platform/message_service.hpp"

class QLabel;

namespace app::shell {

/// picStatus: a bar that fills in red from the left in fifths and never shrinks.
class ProgressBox : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBox(QWidget* parent = nullptr);
    /// Fills k/5 of the width (k = 1..5) and repaints at once.
    void drawFifths(int k);
    int fifths() const { return m_fifths; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_fifths = 0;
};

class frmTitleScreen : public QWidget {
    Q_OBJECT
public:
    struct Steps {
        StartupSeams seams = systemSeams();
        /// The minimum display time (waits until the next second, keeping the window alive).
        std::function<void()> minimumDisplay;
        /// The detail shown under a fatal message (what was tried, what to do).
        std::function<std::string(const std::string& fatalText)> fatalDetails;
        /// Shows frmLegal modally, owned by the title screen.
        std::function<void(QWidget* owner)> showDisclaimer;
        /// Creates and shows the main window (modeless).
        std::function<void()> showMain;
    };

    frmTitleScreen(platform::MessageService& messages, Steps steps, QWidget* parent = nullptr);

    /// Runs the start-up sequence; called once, on the first activation.
    void Form_Activate();
    ProgressBox& picStatus() const { return *m_picStatus; }

protected:
    bool event(QEvent* event) override;

private:
    void runSequence();

    platform::MessageService& m_messages;
    Steps m_steps;
    ProgressBox* m_picStatus;
    bool m_started = false;
};

/// Waits until the seconds clock has ticked past the current second (at most
/// one second), letting the window repaint meanwhile.
void waitForNextSecond();

} // namespace app::shell
