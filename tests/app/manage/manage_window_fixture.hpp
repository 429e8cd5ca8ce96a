/*
 * Extends the manage logic fixture for window tests. SetUp routes message boxes to scripted and
 * swaps both package viewers for lambdas that append "view <path>" or "details <path>" to viewed.
 * TearDown undoes both before the base class tears down. The static helpers find a window's
 * controls by object name and drive them with synthetic input, so the names here must match the
 * windows' own.
 */
#pragma once
// The manage and set windows' tests: the stored and installed packages of the
// logic tests, scripted boxes and dialogs, recorded viewer calls, and clicks.
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "app/builder/npc_selector.hpp"
#include "app/manage/manage_widgets.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/manage/manage_fixture.hpp"

namespace manage_test {

class ManageWindowTest : public ManageTest {
protected:
    void SetUp() override
    {
        ManageTest::SetUp();
        platform::setMessageService(&scripted);
        app::manage::setPackageViewers([this](QWidget*, const std::string& path) { viewed.push_back("view " + path); },
                                       [this](QWidget*, const std::string& path) { viewed.push_back("details " + path); });
    }
    void TearDown() override
    {
        app::manage::setPackageViewers({}, {});
        ManageTest::TearDown();
    }

    static void click(QWidget& window, const char* name)
    {
        auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
        // The assertion names the missing button before any click is tried.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QString text(QWidget& window, const char* name)
    {
        return window.findChild<QLineEdit*>(QLatin1String(name))->text();
    }
    static QListWidget& list(QWidget& window, const char* name)
    {
        return *window.findChild<QListWidget*>(QLatin1String(name));
    }
    static std::vector<std::string> entries(QWidget& window, const char* name)
    {
        std::vector<std::string> texts;
        QListWidget& box = list(window, name);
        for (int i = 0; i < box.count(); ++i)
            texts.push_back(box.item(i)->text().toStdString());
        return texts;
    }
    /// Selects row of a list box as a click would.
    static void selectRow(QWidget& window, const char* name, int row)
    {
        QListWidget& box = list(window, name);
        box.setCurrentRow(row);
    }
    /// Presses the selector strip over a visible cell.
    static void pressCell(app::builder::NpcSelector& selector, int cell)
    {
        // This presses at x = cell * 98 + 40, y = 100. Cell 0 gives x 40, and cell 1 gives x 138.
        QTest::mousePress(selector.findChild<QWidget*>(QStringLiteral("picSelectNPC")), Qt::LeftButton, {},
                          QPoint(cell * 98 + 40, 100));
    }
    static void stopBlinking(app::builder::NpcSelector& selector)
    {
        // Stops the selector's tmrSelect timer so it fires no more during the test.
        selector.findChild<QTimer*>(QStringLiteral("tmrSelect"))->stop();
    }

    tests::ScriptedMessages scripted;
    // Each viewer call is recorded as "view <path>" or "details <path>", in the order it was made.
    std::vector<std::string> viewed;
};

} // namespace manage_test
