// The title screen's start-up: fatal boxes, the package loads under the red
// bar, the order of the last steps, and failures reaching the error trap.
#include <filesystem>
#include <string>
#include <vector>

#include <chrono>

#include <QDateTime>
#include <QImage>

#include <gtest/gtest.h>

#include "app/shell/frm_title_screen.hpp"
#include "app/shell/game_packages.hpp"
#include "core/package/identifiers.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/program_folder.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/app/shell_test_support.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

namespace fs = std::filesystem;
using app::shell::frmTitleScreen;
using tests::ScriptedMessages;

namespace {

// Three files for each of the base game and two expansions, all held in globals that loading
// fills.
PackageFile* const kAllPackages[] = {&gudtBaseSims05,       &gudtBaseSims04,       &gudtBaseSims03,
                                     &gudtUniversitySims05, &gudtUniversitySims04, &gudtUniversitySims03,
                                     &gudtNightlifeSims05,  &gudtNightlifeSims04,  &gudtNightlifeSims03};

class TitleScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals are reset before every test, so no test sees what an earlier one loaded.
        for (PackageFile* package : kAllPackages)
            *package = PackageFile{};
        // The layout puts the data folder under Documents, gives the game folder a trailing slash
        // so relative paths append directly, and keeps the program folder apart from both.
        documents = m_temp.file("Documents");
        data = documents + "/EA Games/The Sims 2";
        sims2 = m_temp.file("Game") + "/";
        fs::create_directories(data);
        fs::create_directories(m_temp.file("Program"));
        // Because the program folder lies outside the data folder, the "run from the data folder"
        // check passes unless a case moves it.
        platform::setProgramFolder(m_temp.file("Program"));
    }

    // A small package per file so each global shows which file it came from.
    void writeGamePackages(const std::string& installFolder, const std::string& relative, const std::string& tag)
    {
        fs::create_directories(installFolder + relative);
        // Each file's one resource holds tag plus file name, e.g. "base" gives "baseSims05", so a
        // loaded global shows which file it came from.
        for (const char* name : {"Sims05", "Sims04", "Sims03"})
            test_support::PackageBuilder()
                .add("AC4F8687", "1C0532FA", "FF000001", tag + name)
                .writeTo(installFolder + relative + name + ".package");
    }

    frmTitleScreen::Steps steps()
    {
        frmTitleScreen::Steps s;
        // The seams read the fixture's members when they are called, so a case that changes a
        // member before Form_Activate changes what is found.
        s.seams.findFolders = [this] {
            gstrDocumentsPath = documents;
            gstrSims2Path = sims2;
            gstrUniversityPath = university;
            gstrNightlifePath = nightlife;
            gstrDataPath = data;
        };
        s.seams.supportVersion = [this] { return version; };
        // The last steps only append to calls, which gives their order.
        s.minimumDisplay = [this] { calls.push_back("wait"); };
        s.showDisclaimer = [this](QWidget*) {
            // The disclaimer entry shows whether gstrTypeGMDC was already set when the disclaimer
            // came, i.e. whether type ids load first.
            calls.push_back(gstrTypeGMDC.empty() ? "disclaimer before type ids" : "disclaimer");
        };
        s.showMain = [this] { calls.push_back("main"); };
        return s;
    }

public:  // the fatal-check table addresses the folders by member pointer
    test_support::TempDir m_temp;
    std::string documents, data, sims2;
    // kNotFound stands for an expansion that is not installed; the default version 1.31 passes the
    // support check.
    std::string university = kNotFound;
    std::string nightlife = kNotFound;
    double version = 1.31;
    std::vector<std::string> calls;
    ScriptedMessages messages;
    tests::EndRecorder ends;
};

TEST_F(TitleScreen, EachFatalCheckShowsItsBoxAndEndsBeforeLoading)
{
    struct Case {
        const char* what;
        // A member pointer picks which folder a case overrides; an empty value leaves all folders
        // alone.
        std::string TitleScreen::*field;
        std::string value;
        double version;
        std::string text;
    };
    // The data folder fails in two ways: not found, or the program folder placed inside it. The
    // support check fails with 1.3 against the required 1.31.
    const std::vector<Case> cases = {
        {"documents", &TitleScreen::documents, kNotFound, 1.31, "Can not find the documents folder!"},
        {"game", &TitleScreen::sims2, kNotFound, 1.31, "Can not find the path to the Sims 2!"},
        {"data", &TitleScreen::data, kNotFound, 1.31, "Can not find Sims 2 data path!"},
        {"program in data folder", &TitleScreen::data, "", 1.31,
         "Program can not be run from the sims data folder!"},
        {"old support", &TitleScreen::documents, "", 1.3,
         "Vell Support DLL version obsolete!\r\n\r\nDLL version found: 1.3\r\nDLL version required: 1.31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // caseEnds takes over the program-end hook for this case; its destructor clears the hook,
        // so the fixture's ends records nothing more in this test.
        ScriptedMessages boxes;
        tests::EndRecorder caseEnds;
        calls.clear();
        // The folders are saved here and restored after the checks, so an override does not carry
        // into the next case.
        const std::string savedDocuments = documents, savedData = data, savedSims2 = sims2;
        if (!c.value.empty())
            this->*c.field = c.value;
        // This case is recognised by its text and moves the program folder under the data folder.
        if (c.text == "Program can not be run from the sims data folder!")
            platform::setProgramFolder(data + "/Gladewick");
        version = c.version;

        frmTitleScreen title(boxes, steps());
        title.Form_Activate();

        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].title, "Fatal Error");
        EXPECT_EQ(boxes.records()[0].icon, platform::MessageIcon::Critical);
        EXPECT_EQ(boxes.records()[0].text, c.text);
        EXPECT_EQ(caseEnds.codes(), std::vector<int>{app::shell::kExitFatal});
        // A fatal check ends before the wait, the disclaimer and the main window, and before the
        // bar moves.
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(title.picStatus().fifths(), 0);

        documents = savedDocuments, data = savedData, sims2 = savedSims2;
        platform::setProgramFolder(m_temp.file("Program"));
    }
}

TEST_F(TitleScreen, LoadsInstalledPackagesThenWaitsShowsDisclaimerAndMain)
{
    // Nightlife without University: University's globals stay empty.
    nightlife = m_temp.file("Nightlife") + "/";
    // Base-game files go under TSData/Res/Sims3D/ and Nightlife files under TSData/Res/3D/.
    writeGamePackages(sims2, "TSData/Res/Sims3D/", "base");
    writeGamePackages(nightlife, "TSData/Res/3D/", "nl");
    test_support::TrapRecorder trap;

    frmTitleScreen title(messages, steps());
    title.show();
    title.Form_Activate();

    EXPECT_TRUE(trap.empty());
    EXPECT_TRUE(messages.records().empty());
    // "disclaimer" rather than "disclaimer before type ids" shows the type ids were set before the
    // disclaimer appeared.
    EXPECT_EQ(calls, (std::vector<std::string>{"wait", "disclaimer", "main"}));
    EXPECT_TRUE(ends.codes().empty());
    EXPECT_FALSE(title.isVisible()) << "the title screen closes itself";
    EXPECT_TRUE(fs::is_directory(data + "/SavedSims"));

    const std::pair<PackageFile*, std::string> loaded[] = {
        {&gudtBaseSims05, "baseSims05"}, {&gudtBaseSims04, "baseSims04"}, {&gudtBaseSims03, "baseSims03"},
        {&gudtNightlifeSims05, "nlSims05"}, {&gudtNightlifeSims04, "nlSims04"}, {&gudtNightlifeSims03, "nlSims03"}};
    for (const auto& [package, body] : loaded) {
        ASSERT_EQ(package->Resources.size(), 1u) << body;
        EXPECT_EQ(package->Resources[0].Data, body);
    }
    // University is not installed, so its globals keep the default PackageFile from SetUp.
    for (PackageFile* package : {&gudtUniversitySims05, &gudtUniversitySims04, &gudtUniversitySims03}) {
        EXPECT_TRUE(package->Resources.empty());
        EXPECT_TRUE(package->Header.Magic.empty());
    }
    // Five fifths is a full bar, and its right-hand edge is red.
    EXPECT_EQ(title.picStatus().fifths(), 5);
    const QImage bar = title.picStatus().grab().toImage();
    EXPECT_EQ(bar.pixelColor(bar.width() - 2, bar.height() / 2), QColor(255, 0, 0));
}

TEST(ProgressBar, FillsFifthsInRedAndNeverShrinks)
{
    app::shell::ProgressBox bar;
    bar.resize(100, 10);
    // The lambda scans row 5 from x = 1 and returns the first column that is not red.
    const auto redUpTo = [&bar] {
        const QImage image = bar.grab().toImage();
        int x = 1;
        while (x < image.width() && image.pixelColor(x, 5) == QColor(255, 0, 0))
            ++x;
        return x;
    };
    bar.drawFifths(2);
    // Two fifths of a 100-pixel bar leave column 40 as the first one that is not red.
    EXPECT_EQ(redUpTo(), 40);
    bar.drawFifths(1);
    // Drawing one fifth after two leaves the bar at 40: the bar never shrinks.
    EXPECT_EQ(redUpTo(), 40);
    bar.drawFifths(5);
    EXPECT_GE(redUpTo(), 99);
}

TEST_F(TitleScreen, UnexpectedFailureGoesToTheTrapWithItsStage)
{
    test_support::TrapRecorder trap;
    auto s = steps();
    // The seam throws a run error instead of returning a version, which makes the failure come
    // from inside Form_Activate.
    s.seams.supportVersion = []() -> double { platform::throwRunError(platform::kFileNotFound, "File not found"); };
    frmTitleScreen title(messages, std::move(s));
    title.Form_Activate();

    ASSERT_EQ(trap.errors().size(), 1u);
    EXPECT_EQ(trap.errors()[0].module, "frmTitleScreen");
    EXPECT_EQ(trap.errors()[0].procedure, "Form_Activate");
    // The trap receives location 3000, which marks the stage of Form_Activate where the failure
    // happened.
    EXPECT_EQ(trap.errors()[0].location, 3000);
    EXPECT_EQ(trap.errors()[0].number, platform::kFileNotFound);
    // After a trapped failure none of the last steps run.
    EXPECT_TRUE(calls.empty());
}

TEST(MinimumDisplay, EndsAtTheNextSecondTick)
{
    const auto start = std::chrono::steady_clock::now();
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    // The call returns once the wall-clock second has changed; the steady-clock bound checks that
    // it does not wait much longer than that.
    app::shell::waitForNextSecond();
    EXPECT_GT(QDateTime::currentSecsSinceEpoch(), second);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

} // namespace
