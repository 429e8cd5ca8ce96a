// The main window: its load, its button column and tool openers, the picture
// display's ticks, hiding and showing the pictures, and ending.
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/shell/frm_bmps.hpp"
#include "app/shell/frm_main.hpp"
#include "app/shell/tool_openers.hpp"
#include "platform/program_folder.hpp"
#include "platform/timing.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/app/shell_test_support.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

using app::shell::frmMain;
using app::shell::ToolButton;

namespace {

// This fixture has the same parts as the keyboard tests: a temporary program folder, recorded
// boxes, recorded program ends and a recorded error trap.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { platform::setProgramFolder(m_temp.path()); }

    // The box's inside (its border left out) against the strip's cell.
    static bool showsCell(app::shell::PictureBox& box, int cell)
    {
        // Both images are converted to RGB32 so that pixel() returns comparable values.
        const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The strip holds the pictures side by side; cell k starts at x = k * 98.
        const QImage strip = app::shell::frmBMPs::instance().picNPCs(0).convertToFormat(QImage::Format_RGB32);
        // Every third pixel inside the box's one-pixel border is sampled. For example, cell 2
        // compares the box's x = 1 with strip x = 197.
        for (int y = 1; y < 259; y += 3)
            for (int x = 1; x < 97; x += 3)
                if (shown.pixel(x, y) != strip.pixel(cell * 98 + x, y))
                    return false;
        return true;
    }

    test_support::TempDir m_temp;
    tests::ScriptedMessages messages;
    tests::EndRecorder ends;
    test_support::TrapRecorder trap;
};

TEST_F(MainWindow, LoadSetsCaptionVersionLabelAndTheProgramFolders)
{
    frmMain window(messages);
    EXPECT_EQ(window.windowTitle(), "Gladewick - Version 1.00.08");
    const QString label = window.findChild<QLabel*>("lblDLLversion")->text();
    // The version is written in its shortest form, so a trailing zero (1.310 rather than 1.31)
    // fails the check on the next line.
    EXPECT_TRUE(label.startsWith("Vell Support DLL Version ")) << label.toStdString();
    EXPECT_FALSE(label.endsWith("0")) << "shortest form: " << label.toStdString();
    // Building the window creates a storage folder under the program folder.
    EXPECT_TRUE(std::filesystem::is_directory(m_temp.file("storage")));
    EXPECT_TRUE(trap.empty());
}

TEST_F(MainWindow, SevenButtonsStandInOneColumnAndOpenTheirTools)
{
    // owned says whether the tool opener receives the main window as owner; Create is opened with
    // nullptr.
    struct Case {
        const char* name;
        const char* caption;
        ToolButton tool;
        bool owned;
    };
    const Case cases[] = {
        {"cmdCreate", "Create an NPC replacement package.", ToolButton::Create, false},
        {"cmdManage", "Manage NPC replacement packages.", ToolButton::Manage, true},
        {"cmdCreateSet", "Create a set of NPC replacements.", ToolButton::CreateSet, true},
        {"cmdInstallSet", "Install a set of NPC replacements.", ToolButton::InstallSet, true},
        {"cmdSearch", "Search for \"unknown\" NPC replacement packages.", ToolButton::Search, true},
        {"cmdTest", "Test NPC replacement package integrity.", ToolButton::Test, true},
    };
    frmMain window(messages);
    std::vector<QWidget*> owners;
    int previousY = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = window.findChild<QPushButton*>(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.caption);
        // A matching x with cmdExit keeps the buttons in one column, and the rising y keeps them
        // in table order from top to bottom.
        EXPECT_EQ(button->x(), window.findChild<QPushButton*>("cmdExit")->x());
        EXPECT_GT(button->y(), previousY);
        previousY = button->y();

        // With no opener registered, the click must do nothing, which leaves owners empty.
        button->click();  // nothing registered yet: opens nothing
        EXPECT_TRUE(owners.empty());
        app::shell::setToolOpener(c.tool, [&owners](QWidget* owner) { owners.push_back(owner); });
        button->click();
        // The empty function unregisters the opener, so later clicks cannot reach the lambda that
        // captures the local owners.
        app::shell::setToolOpener(c.tool, {});
        ASSERT_EQ(owners.size(), 1u);
        EXPECT_EQ(owners[0], c.owned ? &window : nullptr);
        owners.clear();
    }
    auto* exit = window.findChild<QPushButton*>("cmdExit");
    EXPECT_EQ(exit->text(), "Exit this program.");
    EXPECT_GT(exit->y(), previousY);
    // These buttons exist but lie outside the window's rectangle.
    for (const char* hidden : {"cmdFocus", "cmdCompTest", "cmdCompTest2"})
        EXPECT_FALSE(window.rect().intersects(window.findChild<QPushButton*>(hidden)->geometry())) << hidden;
    EXPECT_EQ(window.findChild<QPushButton*>("cmdFocus")->text(), "Command1");
}

TEST_F(MainWindow, TicksAlternateBoxesAndNeverRepeatAPicture)
{
    frmMain window(messages);
    // The picture display ticks once a second.
    EXPECT_EQ(window.tmrDisplay().interval(), 1000);
    // Seeding from the clock makes the draws differ between runs; the checks must hold for any
    // seed.
    platform::seedRandomFromClock();
    std::set<int> seen;
    int previous = window.lastPicture();
    for (int tick = 0; tick < 300; ++tick) {
        // Ticks are driven by direct calls, not by waiting on the timer.
        window.tmrDisplay_Timer();
        // The first tick fills box 1, the next fills box 0, and so on, so even ticks land in box
        // 1.
        ASSERT_EQ(window.displayBox(), tick % 2 == 0 ? 1 : 0) << "tick " << tick;
        // A picture is never drawn twice in a row, and every draw is a cell in 0..29.
        ASSERT_NE(window.lastPicture(), previous) << "tick " << tick;
        ASSERT_GE(window.lastPicture(), 0);
        ASSERT_LE(window.lastPicture(), 29);
        previous = window.lastPicture();
        seen.insert(previous);
        // The pixels are compared only on the first four ticks.
        if (tick < 4) {
            EXPECT_TRUE(showsCell(window.picDisplay(window.displayBox()), window.lastPicture())) << "tick " << tick;
        }
    }
    // Over 300 draws from 30 cells, more than 20 distinct cells shows the draws are spread out.
    EXPECT_GT(seen.size(), 20u) << "draws spread over the strip";
    EXPECT_TRUE(trap.empty());
}

TEST_F(MainWindow, TimerRunsOnlyWhileActiveAndAlternationCarriesOn)
{
    frmMain window(messages);
    window.Form_Activate();
    EXPECT_TRUE(window.tmrDisplay().isActive());
    window.tmrDisplay_Timer();
    // Deactivating stops the timer; the next box index is kept across the pause, so the tick after
    // reactivation goes to box 0.
    window.Form_Deactivate();
    EXPECT_FALSE(window.tmrDisplay().isActive());
    window.Form_Activate();
    window.tmrDisplay_Timer();
    EXPECT_EQ(window.displayBox(), 0) << "box 1, then box 0 across the pause";
}

TEST_F(MainWindow, DoubleClicksHideBothPicturesAndTheBackgroundShowsThem)
{
    frmMain window(messages);
    window.show();
    window.tmrDisplay_Timer();
    const int shown = window.lastPicture();
    // Double-clicking one picture hides both of them.
    QTest::mouseDClick(&window.picDisplay(0), Qt::LeftButton);
    EXPECT_FALSE(window.picDisplay(0).isVisible());
    EXPECT_FALSE(window.picDisplay(1).isVisible());
    // The double-click lands on the window itself, 40 pixels above its bottom edge.
    QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(window.width() / 2, window.height() - 40));
    EXPECT_TRUE(window.picDisplay(0).isVisible());
    EXPECT_TRUE(window.picDisplay(1).isVisible());
    // The first tick filled box 1, and hiding and showing the boxes must not clear that picture.
    EXPECT_TRUE(showsCell(window.picDisplay(1), shown)) << "the pictures keep what they showed";
}

TEST_F(MainWindow, ExitButtonAndClosingEndTheProgram)
{
    frmMain window(messages);
    window.show();
    window.findChild<QPushButton*>("cmdExit")->click();
    window.close();
    // The Exit button and closing the window each record one normal end.
    EXPECT_EQ(ends.codes(), (std::vector<int>{app::shell::kExitNormal, app::shell::kExitNormal}));
}

} // namespace

namespace {

TEST_F(MainWindow, DroppedFilesAreOpenedAsFilesNamedOnTheCommandLine)
{
    std::vector<std::string> opened;
    // The opener is registered before the window is built and reset at the end, so the captured
    // local never outlives the test.
    app::shell::setPackageOpener([&](QWidget*, const std::string& path) { opened.push_back(path); });
    frmMain window(messages);
    window.show();
    QMimeData data;
    // Only local files count: the https URL is skipped, and no extension filter applies, so a.zip
    // is opened too.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/p/Downloads/a.zip")),
                  QUrl(QStringLiteral("https://example.org/b.package")),
                  QUrl::fromLocalFile(QStringLiteral("/home/p/Downloads/c.package"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // The drag must be accepted, otherwise the drop event would not be delivered.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // The short wait lets the queued opening run before the list is checked.
    QTest::qWait(20);
    app::shell::setPackageOpener({});
    EXPECT_EQ(opened, (std::vector<std::string>{"/home/p/Downloads/a.zip", "/home/p/Downloads/c.package"}));
}

} // namespace
