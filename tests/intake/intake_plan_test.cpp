#include "app/intake/intake_plan.hpp"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "app/intake/sims2pack_reader.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace app::intake;
using test_support::ArchiveEntry;
using test_support::ArchiveFormat;
using test_support::fileEntry;
using test_support::otherEntry;
using test_support::readFile;
using test_support::tinyPackage;
using test_support::writeFile;

/// Every file and folder below root, relative, sorted.
std::vector<std::string> tree(const std::string& root)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        out.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Rewrites the uncompressed size a one-member zip declares (local header
/// and central directory), leaving its bytes as they are.
void declareZipSize(const std::string& zip, std::uint32_t size)
{
    std::string bytes = readFile(zip);
    std::string field;
    for (int i = 0; i < 4; ++i)
        field += static_cast<char>(size >> (8 * i) & 0xFF);
    for (const auto& [signature, sizeOffset] : {std::pair{std::string("PK\x03\x04", 4), 22},
                                                std::pair{std::string("PK\x01\x02", 4), 24}}) {
        const std::size_t at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at + sizeOffset, 4, field);
    }
    writeFile(zip, bytes);
}

struct IntakeFixture : ::testing::Test {
    test_support::TempDir dir;
    std::string downloads = dir.file("game/Downloads");
    std::string saved = dir.file("browser");

    IntakeFixture()
    {
        std::filesystem::create_directories(downloads);
        std::filesystem::create_directories(saved);
    }

    std::string archive(const std::string& name, ArchiveFormat format, const std::vector<ArchiveEntry>& entries)
    {
        const std::string path = saved + "/" + name;
        test_support::writeArchive(path, format, entries);
        return path;
    }

    IntakeResult add(const std::vector<std::string>& files, const std::string& folder = "",
                     FreeSpaceProbe freeSpace = freeSpaceOf)
    {
        return executeIntake(planIntake(files, folder, downloads, std::move(freeSpace)));
    }

    /// The one item of member (whole name), or a failure.
    static const IntakeItem& item(const std::vector<IntakeItem>& items, const std::string& member)
    {
        for (const IntakeItem& i : items)
            if (i.member == member)
                return i;
        static const IntakeItem none;
        ADD_FAILURE() << "no item " << member;
        return none;
    }
};

TEST_F(IntakeFixture, PackagesOfEveryFormatLandInAFolderNamedAfterTheDownload)
{
    const std::string skin = tinyPackage("skin"), mesh = tinyPackage("mesh");
    const std::vector<ArchiveEntry> entries{fileEntry("MyCop/skin.package", skin), fileEntry("MyCop/Mesh/mesh.package", mesh),
                                            fileEntry("readme.txt", "thanks for downloading"),
                                            fileEntry("notes.package", "a package by name only")};
    const struct {
        std::string file;
        std::string folder;
    } downloadsOf[] = {
        {archive("Cop Skins.zip", ArchiveFormat::Zip, entries), "Cop Skins"},
        {archive("cop.v2.7z", ArchiveFormat::SevenZip, entries), "cop.v2"},
        {archive("x.tar.gz", ArchiveFormat::TarGz, entries), "x"},
    };
    for (const auto& download : downloadsOf) {
        SCOPED_TRACE(download.file);
        std::filesystem::remove_all(downloads);  // else the next finds the same files there already
        std::filesystem::create_directories(downloads);
        const IntakePlan plan = planIntake({download.file}, "", downloads);
        EXPECT_EQ(item(plan.items, "MyCop/skin.package").state, IntakeState::ToAdd);
        EXPECT_EQ(item(plan.items, "readme.txt").state, IntakeState::Skipped);
        EXPECT_TRUE(tree(downloads).empty()) << "planning wrote something";

        const IntakeResult result = executeIntake(plan);
        EXPECT_TRUE(everyPackageInDownloads(result.items));
        const std::string folder = downloads + "/" + download.folder;
        EXPECT_EQ(item(result.items, "MyCop/skin.package").path, folder + "/MyCop/skin.package");
        EXPECT_EQ(readFile(folder + "/MyCop/skin.package"), skin);
        EXPECT_EQ(readFile(folder + "/MyCop/Mesh/mesh.package"), mesh);
        EXPECT_FALSE(std::filesystem::exists(folder + "/readme.txt"));
        EXPECT_EQ(item(result.items, "notes.package").state, IntakeState::Skipped);
        EXPECT_FALSE(std::filesystem::exists(folder + "/notes.package"));
    }
}

TEST_F(IntakeFixture, Sims2PackFilesLooseOrInsideAnArchive)
{
    const std::string skin = tinyPackage("pack skin"), other = tinyPackage("other skin");
    writeFile(saved + "/Maid.sims2pack", writeSims2Pack({{"skin.package", skin}, {"preview.png", "PNG"}}));
    const std::string zip = archive("bundle.zip", ArchiveFormat::Zip,
                                    {fileEntry("inner/Maid.sims2pack",
                                               writeSims2Pack({{"skin.package", other}, {"preview.png", "PNG"}}))});
    writeFile(saved + "/loose.package", tinyPackage("loose"));
    writeFile(saved + "/preview.jpg", "JFIF picture");

    const IntakeResult result = add({saved + "/Maid.sims2pack", zip, saved + "/loose.package", saved + "/preview.jpg"});
    EXPECT_TRUE(everyPackageInDownloads(result.items));
    EXPECT_EQ(readFile(downloads + "/Maid/skin.package"), skin);
    EXPECT_EQ(readFile(downloads + "/bundle/inner/skin (2).package"), other);
    EXPECT_EQ(readFile(downloads + "/Gladewick Imports/loose.package"), tinyPackage("loose"));
    EXPECT_EQ(item(result.items, "preview.png").state, IntakeState::Skipped);
    EXPECT_EQ(item(result.items, "inner/Maid.sims2pack: preview.png").state, IntakeState::Skipped);
    const auto picture = std::find_if(result.items.begin(), result.items.end(),
                                      [&](const IntakeItem& i) { return i.source == saved + "/preview.jpg"; });
    ASSERT_NE(picture, result.items.end());
    EXPECT_EQ(picture->state, IntakeState::Skipped) << "a picture given with the skins is no refusal";
}

TEST_F(IntakeFixture, AChosenFolderTakesEverythingAndOneLeadingOutIsRefused)
{
    const std::string zip = archive("a.zip", ArchiveFormat::Zip, {fileEntry("in/s.package", tinyPackage("s"))});
    add({zip}, "Skins/Cops");
    EXPECT_EQ(readFile(downloads + "/Skins/Cops/in/s.package"), tinyPackage("s"));
    EXPECT_THROW(planIntake({zip}, "../outside", downloads), PlacementRefused);
    EXPECT_FALSE(std::filesystem::exists(dir.file("game/outside")));
}

TEST_F(IntakeFixture, SameNameAndBytesIsAlreadyThereOtherBytesGetANewName)
{
    std::filesystem::create_directories(downloads + "/Old");
    writeFile(downloads + "/Old/same.package", tinyPackage("same"));
    writeFile(downloads + "/Old/clash.package", tinyPackage("old bytes"));
    const std::string zip = archive("new.zip", ArchiveFormat::Zip,
                                    {fileEntry("same.package", tinyPackage("same")),
                                     fileEntry("clash.package", tinyPackage("new bytes"))});
    const IntakePlan plan = planIntake({zip}, "", downloads);
    EXPECT_EQ(item(plan.items, "same.package").state, IntakeState::AlreadyInDownloads);
    EXPECT_EQ(item(plan.items, "same.package").path, downloads + "/Old/same.package");
    EXPECT_EQ(item(plan.items, "clash.package").path, downloads + "/new/clash (2).package");

    const IntakeResult result = executeIntake(plan);
    EXPECT_TRUE(everyPackageInDownloads(result.items));
    EXPECT_EQ(item(result.items, "same.package").state, IntakeState::AlreadyInDownloads);
    EXPECT_EQ(readFile(downloads + "/new/clash (2).package"), tinyPackage("new bytes"));
    EXPECT_EQ(readFile(downloads + "/Old/clash.package"), tinyPackage("old bytes"));
    EXPECT_EQ(tree(downloads), (std::vector<std::string>{"Old", "Old/clash.package", "Old/same.package", "new",
                                                         "new/clash (2).package"}));
}

TEST_F(IntakeFixture, HostileMembersAreRefusedAndNothingLandsOutsideTheTarget)
{
    const std::string good = tinyPackage("good");
    const struct {
        ArchiveEntry entry;
        const char* reason;
    } cases[] = {
        {fileEntry("../../escape.package", good), "leads out"},
        {fileEntry("a/../../escape2.package", good), "leads out"},
        {fileEntry("..\\..\\escape3.package", good), "leads out"},
        {fileEntry("/tmp/absolute.package", good), "absolute"},
        {fileEntry("C:\\Windows\\drive.package", good), "drive letter"},
        {fileEntry("bell\x07.package", good), "control characters"},
        {fileEntry("latin1-\xe9.package", good), "not valid text"},
        {otherEntry("link.package", ArchiveEntry::Kind::SymbolicLink, "/etc/passwd"), "symbolic link"},
        {otherEntry("hard.package", ArchiveEntry::Kind::HardLink, "good.package"), "hard link"},
        {otherEntry("fifo.package", ArchiveEntry::Kind::Fifo), "device or pipe"},
        {otherEntry("null.package", ArchiveEntry::Kind::Device), "device or pipe"},
    };
    std::vector<ArchiveEntry> entries{fileEntry("good.package", good)};
    for (const auto& c : cases)
        entries.push_back(c.entry);
    const std::string tar = archive("hostile.tar.gz", ArchiveFormat::TarGz, entries);

    const IntakeResult result = add({tar});
    EXPECT_FALSE(everyPackageInDownloads(result.items));
    for (const auto& c : cases) {
        const auto found = std::find_if(result.items.begin(), result.items.end(), [&](const IntakeItem& i) {
            return i.reason.find(c.reason) != std::string::npos;
        });
        EXPECT_NE(found, result.items.end()) << c.entry.name;
        if (found != result.items.end()) {
            EXPECT_EQ(found->state, IntakeState::Refused) << c.entry.name;
        }
    }
    EXPECT_EQ(item(result.items, "latin1-\\xE9.package").state, IntakeState::Refused) << "shown printable";
    EXPECT_EQ(tree(dir.path() + "/game"), (std::vector<std::string>{"Downloads", "Downloads/hostile",
                                                                    "Downloads/hostile/good.package"}));
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute.package"));
}

TEST_F(IntakeFixture, SampleRarArchivesAddNothingAndSayWhy)
{
    if (!std::filesystem::exists(GLADEWICK_SAMPLE_DIR))
        GTEST_SKIP() << "no public samples at " << GLADEWICK_SAMPLE_DIR;
    for (const char* name : {"rar4_unicode_links.rar", "rar5_unicode_links.rar"}) {
        SCOPED_TRACE(name);
        const IntakeResult result = add({std::string(GLADEWICK_SAMPLE_DIR) + "/" + name});
        EXPECT_FALSE(everyPackageInDownloads(result.items));
        bool linkRefused = false, textSkipped = false;
        for (const IntakeItem& i : result.items) {
            linkRefused = linkRefused || (i.state == IntakeState::Refused && i.reason.find("link") != std::string::npos);
            textSkipped = textSkipped || (i.state == IntakeState::Skipped && i.reason.find("not a package") != std::string::npos);
        }
        EXPECT_TRUE(linkRefused);
        EXPECT_TRUE(textSkipped);
        EXPECT_TRUE(tree(downloads).empty());
    }
}

TEST_F(IntakeFixture, DamagedArchiveAddsTheWholeMembersBeforeTheDamageAndNothingPartial)
{
    std::vector<ArchiveEntry> entries;
    for (int i = 0; i < 4; ++i)  // incompressible-ish, so that the cut falls inside the data
        entries.push_back(fileEntry("m" + std::to_string(i) + ".package", tinyPackage(std::string(50000, 'a' + i) +
                                                                                      std::to_string(i * 7919))));
    const std::string tar = archive("cut.tar", ArchiveFormat::TarGz, entries);
    std::filesystem::rename(tar, saved + "/cut.tar.gz");
    std::filesystem::resize_file(saved + "/cut.tar.gz", std::filesystem::file_size(saved + "/cut.tar.gz") / 2);

    const IntakeResult result = add({saved + "/cut.tar.gz"});
    EXPECT_FALSE(everyPackageInDownloads(result.items));
    bool damageTold = false;
    for (const IntakeItem& i : result.items)
        damageTold = damageTold || (i.state == IntakeState::Refused && i.reason.find("damaged") != std::string::npos);
    EXPECT_TRUE(damageTold);
    EXPECT_FALSE(tree(downloads + "/cut").empty()) << "the members before the damage";
    for (const std::string& name : tree(downloads + "/cut")) {
        const std::size_t n = static_cast<std::size_t>(name[1] - '0');
        EXPECT_EQ(readFile(downloads + "/cut/" + name), entries[n].bytes) << name << " is partial";
    }
}

TEST_F(IntakeFixture, AMemberLargerThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten)
{
    // 300 MB of zeros, a few hundred kilobytes packed; the disk "has" 100 MB.
    ArchiveEntry bomb = fileEntry("bomb.package", "DBPF");
    bomb.zeroTail = 300ull << 20;
    const std::string zip = archive("bomb.zip", ArchiveFormat::Zip, {bomb, fileEntry("small.package", tinyPackage("s"))});
    const auto hundredMegabytes = [](const std::string&) { return std::uint64_t(100) << 20; };
    const IntakePlan plan = planIntake({zip}, "", downloads, hundredMegabytes);
    EXPECT_EQ(item(plan.items, "bomb.package").state, IntakeState::Refused);
    EXPECT_NE(item(plan.items, "bomb.package").reason.find("does not fit"), std::string::npos);

    // The disk filled between the plan and the copy: refused as it starts.
    std::uint64_t free = 1ull << 40;
    const IntakePlan roomy = planIntake({zip}, "", downloads, [&](const std::string&) { return free; });
    ASSERT_EQ(item(roomy.items, "bomb.package").state, IntakeState::ToAdd);
    free = 100ull << 20;
    const IntakeResult result = executeIntake(roomy);
    EXPECT_EQ(item(result.items, "bomb.package").state, IntakeState::Refused);
    EXPECT_EQ(item(result.items, "small.package").state, IntakeState::Added);
    EXPECT_EQ(tree(downloads), (std::vector<std::string>{"bomb", "bomb/small.package"}));
}

TEST_F(IntakeFixture, AMemberDeclaringFourGigabytesIsRefusedWhateverTheDiskHolds)
{
    const std::string zip = archive("huge.zip", ArchiveFormat::Zip, {fileEntry("huge.package", tinyPackage("x"))});
    declareZipSize(zip, 0xF0000000);
    const IntakeResult result = add({zip});
    EXPECT_EQ(item(result.items, "huge.package").state, IntakeState::Refused);
    EXPECT_NE(item(result.items, "huge.package").reason.find("too large for a package"), std::string::npos);
    EXPECT_TRUE(tree(downloads).empty());
}

TEST_F(IntakeFixture, AMemberThatLiesAboutItsSizeIsStoppedByTheBytesThatArrive)
{
    // 40 MB of zeros whose headers claim 4 bytes; the disk "has" 20 MB, of
    // which the reserve keeps 16.
    ArchiveEntry liar = fileEntry("liar.package", "DBPF");
    liar.zeroTail = 40ull << 20;
    const std::string zip = archive("liar.zip", ArchiveFormat::Zip, {liar});
    declareZipSize(zip, 4);

    const auto twentyMegabytes = [](const std::string&) { return std::uint64_t(20) << 20; };
    const IntakeResult result = add({zip}, "", twentyMegabytes);
    EXPECT_EQ(item(result.items, "liar.package").state, IntakeState::Refused);
    EXPECT_NE(item(result.items, "liar.package").reason.find("free space"), std::string::npos)
        << item(result.items, "liar.package").reason;
    EXPECT_TRUE(tree(downloads).empty()) << "no partial file, no folder made for it";
}

TEST_F(IntakeFixture, CancellingKeepsTheCopiesMadeAndMakesNoMore)
{
    std::vector<ArchiveEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back(fileEntry(std::to_string(i) + ".package", tinyPackage(std::to_string(i))));
    const IntakePlan plan = planIntake({archive("five.zip", ArchiveFormat::Zip, entries)}, "", downloads);
    const IntakeResult result = executeIntake(plan, [](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 5u);
        return done < 2;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(everyPackageInDownloads(result.items));
    EXPECT_EQ(tree(downloads), (std::vector<std::string>{"five", "five/0.package", "five/1.package"}));
}

TEST(IntakeFolders, DefaultFolderIsTheNameWithoutTheContainersExtensions)
{
    const std::pair<const char*, const char*> cases[] = {
        {"x.tar.gz", "x"},          {"Cop.Skin.v2.ZIP", "Cop.Skin.v2"}, {"maid.sims2pack", "maid"},
        {"a.7z", "a"},              {".zip", "_zip"},                   {"odd:name.rar", "odd_name"},
        {"...tar", "Gladewick Imports"},
    };
    for (const auto& [file, folder] : cases)
        EXPECT_EQ(defaultFolderFor(file), folder) << file;
}

} // namespace
