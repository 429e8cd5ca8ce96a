// Planning and copying in one pass (an answer given in advance) ends as
// planning and then copying does: the same items, the same files.
#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "app/intake/intake_plan.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace app::intake;
using test_support::ArchiveEntry;
using test_support::ArchiveFormat;
using test_support::fileEntry;
using test_support::readFile;
using test_support::tinyPackage;
using test_support::writeFile;

namespace fs = std::filesystem;

/// Every file below root (relative) with its bytes; folders as "".
std::map<std::string, std::string> contents(const std::string& root)
{
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        out[fs::relative(entry.path(), root).string()] = entry.is_regular_file() ? readFile(entry.path()) : "";
    return out;
}

/// An item as the player sees it, its path relative to downloads.
std::string described(const IntakeItem& item, const std::string& downloads)
{
    const std::string path = item.path.rfind(downloads, 0) == 0 ? item.path.substr(downloads.size()) : item.path;
    return item.member + " | " + stateText(item.state) + " | " + item.reason + " | " + path;
}

struct Outcome {
    std::vector<std::string> planned, done;
    std::map<std::string, std::string> files;
};

TEST(IntakeAtOnce, EndsAsPlanningThenCopyingDoes)
{
    const std::string skin = tinyPackage("skin"), other = tinyPackage("other"), kept = tinyPackage("kept");
    const std::vector<ArchiveEntry> entries{
        fileEntry("a/skin.package", skin),          // same name and bytes already in Downloads
        fileEntry("a/kept.package", other),         // same name, other bytes: a new name
        fileEntry("b/kept.package", other),         // the same again: the copy just made
        fileEntry("b/skin.dat", tinyPackage("dat")),  // a package by its bytes only
        fileEntry("notes.package", "no package"),   // a package by its name only
        fileEntry("../out.package", skin),          // leads out
        fileEntry("c/fresh.package", tinyPackage("fresh")),
        test_support::otherEntry("c/link.package", ArchiveEntry::Kind::SymbolicLink, "../a/skin.package"),
    };
    for (const ArchiveFormat format : {ArchiveFormat::TarGz, ArchiveFormat::Zip, ArchiveFormat::SevenZip}) {
        SCOPED_TRACE(static_cast<int>(format));
        test_support::TempDir dir;
        const std::string saved = dir.file("browser"), downloads = dir.file("Downloads");
        fs::create_directories(saved);
        test_support::writeArchive(saved + "/pack.tar.gz", format, entries);
        writeFile(saved + "/loose.package", tinyPackage("loose"));
        const std::vector<std::string> files{saved + "/pack.tar.gz", saved + "/loose.package"};

        const auto run = [&](bool atOnce) {
            fs::remove_all(downloads);
            fs::create_directories(downloads + "/Older");
            writeFile(downloads + "/Older/skin.package", skin);
            writeFile(downloads + "/Older/kept.package", kept);
            IntakePlan plan;
            const IntakeResult result = atOnce ? planAndExecuteIntake(files, "", downloads, plan)
                                               : executeIntake(plan = planIntake(files, "", downloads));
            Outcome outcome;
            for (const IntakeItem& item : plan.items)
                outcome.planned.push_back(described(item, downloads));
            for (const IntakeItem& item : result.items)
                outcome.done.push_back(described(item, downloads));
            outcome.files = contents(downloads);
            return outcome;
        };
        const Outcome twoPasses = run(false), onePass = run(true);
        EXPECT_EQ(onePass.planned, twoPasses.planned);
        EXPECT_EQ(onePass.done, twoPasses.done);
        EXPECT_EQ(onePass.files, twoPasses.files);
        EXPECT_EQ(onePass.files.at("pack/a/kept (2).package"), other);
        EXPECT_EQ(onePass.files.count("pack/b/kept (3).package"), 0u) << "the same bytes copied twice";
        EXPECT_NE(std::find(onePass.done.begin(), onePass.done.end(),
                            "b/kept.package | Already in Downloads |  | /pack/a/kept (2).package"),
                  onePass.done.end());
        EXPECT_EQ(onePass.files.at("pack/c/fresh.package"), tinyPackage("fresh"));
        EXPECT_EQ(onePass.files.count("pack/a/skin.package"), 0u);
    }
}

// Damage found while copying: what was whole before it stays, nothing
// partial, no temporary, and the damage is told.
TEST(IntakeAtOnce, ADamagedArchiveKeepsTheWholeMembersBeforeTheDamage)
{
    test_support::TempDir dir;
    const std::string saved = dir.file("browser"), downloads = dir.file("Downloads");
    fs::create_directories(saved);
    std::vector<ArchiveEntry> entries;
    for (int i = 0; i < 4; ++i)  // incompressible-ish, so that the cut falls inside the data
        entries.push_back(fileEntry("m" + std::to_string(i) + ".package",
                                    tinyPackage(std::string(50000, 'a' + i) + std::to_string(i * 7919))));
    test_support::writeArchive(saved + "/cut.tar.gz", ArchiveFormat::TarGz, entries);
    fs::resize_file(saved + "/cut.tar.gz", fs::file_size(saved + "/cut.tar.gz") / 2);

    IntakePlan plan;
    const IntakeResult result = planAndExecuteIntake({saved + "/cut.tar.gz"}, "", downloads, plan);
    EXPECT_FALSE(everyPackageInDownloads(result.items));
    bool damageTold = false;
    for (const IntakeItem& i : result.items)
        damageTold = damageTold || (i.state == IntakeState::Refused && i.reason.find("damaged") != std::string::npos);
    EXPECT_TRUE(damageTold);
    const auto files = contents(downloads + "/cut");
    EXPECT_FALSE(files.empty());
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(bytes, entries[static_cast<std::size_t>(name[1] - '0')].bytes) << name << " is partial";
}

} // namespace
