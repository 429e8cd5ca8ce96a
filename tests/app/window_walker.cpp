/*
 * Drives a shown window through every combination of its choices and presses its buttons at each
 * one, going into every modal window an action opens. walk records the window's name and smallest
 * size and pushes the window on m_open. It then asks choosersOf for one Chooser per NPC strip,
 * radio-button group, list and table, and lets walkChoices recurse over them. At each full
 * combination, pressButtons makes the choices again before every press. act runs each click under
 * a 1 ms timer that walks any new modal widget not already on m_open, so the walk goes depth-first
 * through the window stack; buttons seen to close their window are kept in m_closers for close,
 * which ends each walk.
 */
#include "tests/app/window_walker.hpp"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/builder/npc_selector.hpp"

namespace tests {
namespace {

using app::builder::NpcSelector;

// Buttons that close their window: pressed only when the window is done.
const char* const kClosers[] = {"cmdOK", "cmdExit", "cmdCancel", "cmdEnd"};

// Matches by object name only, so a button named cmdOK counts as a closer in every window,
// whatever its text.
bool isCloser(const QString& name)
{
    return std::any_of(std::begin(kClosers), std::end(kClosers),
                       [&name](const char* closer) { return name == QLatin1String(closer); });
}

// Radio buttons inside an NPC strip are left out of the plain option groups because the strip's
// own chooser clicks them through chooseNpc.
bool insideSelector(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const NpcSelector*>(w))
            return true;
    return false;
}

/// A control the player can reach: shown, inside the window's area, and
/// part of this window rather than of one it owns.
bool reachable(QWidget& window, QWidget* control)
{
    // control->window() differs for widgets of another top-level window, so controls of an owned
    // dialog are not pressed as this window's.
    if (!control || !control->isVisible() || control->window() != &window)
        return false;
    // The control's rectangle in window coordinates; a control lying wholly outside the window's
    // rect is not reachable even when visible.
    const QRect area(control->mapTo(&window, QPoint(0, 0)), control->size());
    return window.rect().intersects(area);
}

// Keys use object names, so closers learned in m_closers carry over to any later window with the
// same name, including a fresh instance of it.
std::string keyOf(QWidget& window, QWidget& button)
{
    return window.objectName().toStdString() + "/" + button.objectName().toStdString();
}

// Row -1 stands for no selection and is cleared without a click. Other rows are scrolled into view
// first, so the click lands on the item.
void clickRow(QListWidget& list, int row)
{
    if (row < 0) {
        list.clearSelection();
        list.setCurrentRow(-1);
        return;
    }
    QListWidgetItem* item = list.item(row);
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

void clickGridRow(QTableWidget& grid, int row)
{
    // Clicks column 1 when there are two or more columns, else column 0; an empty cell there means
    // the row gets no click.
    QTableWidgetItem* item = grid.item(row, grid.columnCount() > 1 ? 1 : 0);
    if (!item)
        return;
    grid.scrollToItem(item);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(item).center());
}

void chooseNpc(NpcSelector& selector, int npcCode)
{
    // The hundreds give the edition and the rest the slot: npcCode 201 selects optSet2 and slot 1.
    const int edition = npcCode / 100;
    const int slot = npcCode % 100;
    QTest::mouseClick(selector.findChild<QRadioButton*>(QStringLiteral("optSet%1").arg(edition)), Qt::LeftButton);
    auto* right = selector.findChild<QPushButton*>(QStringLiteral("cmdScrollRight"));
    // Scrolls right until slot lies within the kVisibleCells cells from firstVisibleCell; without
    // a cmdScrollRight the loop is not entered.
    while (slot - selector.firstVisibleCell() >= NpcSelector::kVisibleCells && right)
        QTest::mouseClick(right, Qt::LeftButton);
    // Presses inside the slot's cell: its offset from the first visible cell times kCellWidth,
    // plus 40 across and 100 down. With slot 5 and cell 3 first, x is 2 * kCellWidth + 40.
    QTest::mousePress(selector.findChild<QWidget*>(QStringLiteral("picSelectNPC")), Qt::LeftButton, {},
                      QPoint((slot - selector.firstVisibleCell()) * NpcSelector::kCellWidth + 40, 100));
}

} // namespace

WindowWalker::WindowWalker(WalkMessages& messages, std::vector<int> npcCodes)
    : m_messages(messages), m_npcCodes(std::move(npcCodes))
{
}

void WindowWalker::walk(QWidget& window)
{
    // A name is listed once, in the order windows are first met, even when the window is walked
    // again from another button.
    const std::string name = window.objectName().toStdString();
    if (std::find(m_windows.begin(), m_windows.end(), name) == m_windows.end())
        m_windows.push_back(name);
    // Pushed before any action so act's poll does not take this window for a newly opened modal
    // one; popped once it is closed.
    m_open.push_back(&window);
    QApplication::processEvents();  // what the window does once it has appeared
    // Only the first walk of each name sets its size. With no usable minimum size, the size hint
    // expanded to the minimum is used; an invalid result falls back to the current size.
    if (!m_smallest.count(name)) {
        const QSize least = window.minimumSize().isEmpty()
                                ? window.minimumSizeHint().expandedTo(window.minimumSize())
                                : window.minimumSize();
        m_smallest[name] = least.isValid() ? least : window.size();
    }
    // Choosers are gathered once, after the window has settled, so controls created later are not
    // walked as choices.
    std::vector<Chooser> choosers = choosersOf(window);
    walkChoices(window, choosers, 0);
    close(window);
    m_open.pop_back();
}

std::vector<WindowWalker::Chooser> WindowWalker::choosersOf(QWidget& window)
{
    std::vector<Chooser> choosers;
    for (NpcSelector* selector : window.findChildren<NpcSelector*>()) {
        // QPointer guards let the stored lambdas outlive a widget that an action destroys: a
        // destroyed control then counts zero rows or ignores the choice.
        QPointer<NpcSelector> guard(selector);
        choosers.push_back({[this] { return static_cast<int>(m_npcCodes.size()); },
                            [this, guard](int i) {
                                if (guard && i >= 0)
                                    chooseNpc(*guard, m_npcCodes[static_cast<std::size_t>(i)]);
                            }});
    }
    // Radio buttons are grouped by parent widget, and each parent forms one chooser whose count is
    // its number of reachable options.
    std::map<QWidget*, std::vector<QPointer<QRadioButton>>> groups;
    for (QRadioButton* option : window.findChildren<QRadioButton*>())
        if (reachable(window, option) && !insideSelector(option))
            groups[option->parentWidget()].push_back(option);
    for (auto& [parent, options] : groups) {
        choosers.push_back({[options] { return static_cast<int>(options.size()); },
                            [options](int i) {
                                if (i >= 0 && options[static_cast<std::size_t>(i)])
                                    QTest::mouseClick(options[static_cast<std::size_t>(i)], Qt::LeftButton);
                            }});
    }
    // Lists pass allowNone, so each list is walked once with no row selected before its rows.
    for (QListWidget* list : window.findChildren<QListWidget*>()) {
        if (!reachable(window, list))
            continue;
        QPointer<QListWidget> guard(list);
        choosers.push_back({[guard] { return guard ? guard->count() : 0; },
                            [guard](int i) {
                                if (guard)
                                    clickRow(*guard, i);
                            },
                            true});
    }
    // Tables, unlike lists, are walked row by row with no empty choice.
    for (QTableWidget* grid : window.findChildren<QTableWidget*>()) {
        if (!reachable(window, grid))
            continue;
        QPointer<QTableWidget> guard(grid);
        choosers.push_back({[guard] { return guard ? guard->rowCount() : 0; },
                            [guard](int i) {
                                if (guard && i >= 0)
                                    clickGridRow(*guard, i);
                            }});
    }
    return choosers;
}

void WindowWalker::walkChoices(QWidget& window, std::vector<Chooser>& choosers, std::size_t next)
{
    // All choosers are set, so this is one full combination. The leaves number the product of the
    // counts: 5 NPCs and a 3-row list plus none give 20 rounds of presses.
    if (next == choosers.size()) {
        // A button's work may refill a list and lose its selection: each
        // button is pressed with the choices made again.
        pressButtons(window, [&] {
            // chosen holds the index set by the enclosing recursion; one no longer below count(),
            // as after a list shrank, is not chosen again.
            for (Chooser& chooser : choosers)
                if (chooser.chosen < chooser.count())
                    act([&] { chooser.choose(chooser.chosen); });
        });
        return;
    }
    Chooser& chooser = choosers[next];
    // Stops once the window is hidden, since an action may have closed it; count() is read again
    // each time, so a list that shrinks ends the loop early.
    for (int i = chooser.allowNone ? -1 : 0; window.isVisible() && i < chooser.count(); ++i) {
        chooser.chosen = i;
        // The meddler runs before every choice, so files change between a window's listing and its
        // use of what it listed.
        if (m_meddle)
            m_meddle();
        act([&] { chooser.choose(i); });
        walkChoices(window, choosers, next + 1);
    }
}

void WindowWalker::pressButtons(QWidget& window, const std::function<void()>& chooseAgain)
{
    std::vector<QPointer<QPushButton>> buttons;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // Buttons already learned to close this window are left for close, so they do not end the
        // walk of later combinations.
        if (reachable(window, button) && !isCloser(button->objectName()) && !m_closers.count(keyOf(window, *button)))
            buttons.push_back(button);
    }
    // A button that may close the window goes last.
    std::stable_partition(buttons.begin(), buttons.end(),
                          [](const QPointer<QPushButton>& b) { return b->objectName() != QLatin1String("cmdSelect"); });
    // Every button answered No first, so that what Yes destroys has been
    // looked at; then Yes for those that asked.
    std::vector<QPointer<QPushButton>> asking;
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        // The Yes pass covers only the buttons whose No press raised the question count.
        for (const QPointer<QPushButton>& button : answer == platform::Answer::No ? buttons : asking) {
            if (!button || !window.isVisible())
                continue;
            // Choices are made again before each press; the checks after it skip a button that the
            // reselection hid or disabled.
            chooseAgain();
            if (!window.isVisible() || !button->isVisible() || !button->isEnabled())
                continue;
            const int asked = m_messages.questions;
            m_messages.answer = answer;
            ++m_presses;
            if (m_meddle)
                m_meddle();
            act([&] { QTest::mouseClick(button, Qt::LeftButton); });
            // A press that hid the window ends this window's presses, and its key is kept so later
            // rounds and close treat it as a closer.
            if (!window.isVisible()) {
                m_closers.insert(keyOf(window, *button));
                return;
            }
            if (answer == platform::Answer::No && m_messages.questions != asked)
                asking.push_back(button);
        }
    }
}

void WindowWalker::close(QWidget& window)
{
    const auto closes = [this, &window](QPushButton& button) {
        // Names and learned keys decide here; reachability and the enabled state are checked only
        // when closers() gathers buttons.
        return isCloser(button.objectName()) || m_closers.count(keyOf(window, button));
    };
    const auto closers = [this, &window, &closes] {
        std::vector<QPointer<QPushButton>> found;
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (closes(*button) && reachable(window, button) && button->isEnabled())
                found.push_back(button);
        return found;
    };
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    // hasCloser ignores visibility, so a window whose closer is only hidden or disabled for a
    // while is waited on.
    const bool hasCloser = std::any_of(buttons.begin(), buttons.end(), [&](QPushButton* b) { return closes(*b); });
    // A window may hide its way out while it works (the set report); one
    // that never had a closing button (the 3D view) has nothing to wait for.
    for (int waited = 0; hasCloser && waited < 3000 && window.isVisible() && closers().empty(); waited += 10)
        QTest::qWait(10);
    // After waiting at most about 3 s in 10 ms steps, each closer found is clicked with Yes as the
    // answer until the window hides, so a closing question is accepted.
    for (const QPointer<QPushButton>& button : closers()) {
        if (!button || !window.isVisible())
            break;
        m_messages.answer = platform::Answer::Yes;
        act([&] { QTest::mouseClick(button, Qt::LeftButton); });
    }
    // When no closer hid it, a dialog is rejected and any other widget is closed.
    if (!window.isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

void WindowWalker::act(const std::function<void()>& action)
{
    // The timer lives on the stack and fires only while action processes events, as inside a modal
    // window's own loop.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
        // Only a visible modal widget not already on m_open is walked; those on the stack are the
        // windows being walked now.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (const QPointer<QWidget>& open : m_open)
            if (open == modal)
                return;
        // Stopped during the nested walk so this poll does not also pick up windows the nested
        // walk opens, then restarted for any later modal window.
        poll.stop();
        walk(*modal);
        poll.start();
    });
    poll.start();
    action();
    poll.stop();
}

} // namespace tests

