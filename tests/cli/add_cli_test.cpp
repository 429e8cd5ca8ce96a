// gladewick-cli add on the demo game: downloads brought into Downloads only
// with --yes, and hostile downloads told and refused without the error
// report, within the memory allowed, leaving nothing outside their folder.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/intake/sims2pack_reader.hpp"
#include "demo/demo_environment.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::ArchiveEntry;
using test_support::ArchiveFormat;
using test_support::fileEntry;
using test_support::otherEntry;
using test_support::quoted;
using test_support::tinyPackage;

/// Every file and folder below root, relative, sorted, one a line.
std::string tree(const std::string& root)
{
    std::vector<std::string> names;
    // recursive_directory_iterator does not follow directory links by default, so a link is listed
    // but never entered.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        names.push_back(std::filesystem::relative(entry.path(), root).string());
    // Sorting makes the result independent of the order the file system returns entries in, so two
    // snapshots are equal exactly when the same names exist.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names)
        out += name + "\n";
    return out;
}

class AddCliTest : public ::testing::Test {
protected:
    // The demo environment is written under the temp folder, the downloads folder the CLI runs in
    // is created, and the demo maid skin's bytes are read once to pack into archives.
    void SetUp() override
    {
        demo = demo::writeDemoEnvironment(dir.file("prefix"));
        std::filesystem::create_directories(saved);
        skin = test_support::readFile(demo.skin("female-maid")->path);
    }
    /// Runs in the folder of the downloads, memory limited where the limit works.
    test_support::CliResult cli(const std::string& arguments, const std::string& prelude = "") const
    {
#ifdef GLADEWICK_MEMORY_LIMITS_WORK
        // ulimit -v counts in KiB, so 262144 caps the shell's virtual memory at 256 MiB; a
        // download that expands in memory then fails inside that cap.
        const std::string limit = "ulimit -v 262144;";
#else
        const std::string limit;
#endif
        // WINEPREFIX points at the demo prefix and XDG_CACHE_HOME at a per-test cache. The prelude
        // follows the limit, so per-case settings such as a file size limit apply to the same run.
        return test_support::runCliIn(saved, arguments, dir.file("xdg"),
                                      limit + prelude + " WINEPREFIX=" + quoted(demo.prefix) +
                                          " XDG_CACHE_HOME=" + quoted(dir.file("cache")));
    }
    std::string archive(const std::string& name, ArchiveFormat format, const std::vector<ArchiveEntry>& entries,
                        const std::string& password = "") const
    {
        // The archive is written into the downloads folder and only its bare name is returned,
        // because the CLI runs there and is given relative names.
        test_support::writeArchive(saved + "/" + name, format, entries, password);
        return name;
    }

    test_support::TempDir dir;
    demo::DemoEnvironment demo;
    // This relies on dir being declared before saved, so dir.file is usable when saved is
    // initialized.
    std::string saved = dir.file("home/Downloads");
    std::string skin;
};

// Without --yes the plan is printed, readme.txt is skipped for not starting with DBPF, the
// question defaults to [No], the exit is 1 and Downloads stays untouched. The copy lands under a
// folder named after the archive's stem with the inner path kept. A repeat run reports "Already in
// Downloads". The copied skin then builds, installs and passes check.
TEST_F(AddCliTest, AsksFirstCopiesWithYesAndTheAddedSkinBuildsAndChecks)
{
    const std::string zip = archive("MyCop.zip", ArchiveFormat::Zip,
                                    {fileEntry("Cop/skin.package", skin), fileEntry("readme.txt", "hi")});
    const std::string before = tree(demo.downloadsPath);
    const auto asked = cli("add " + zip);
    EXPECT_EQ(asked.status, 1);
    EXPECT_EQ(asked.out, "To add: MyCop.zip: Cop/skin.package -> Downloads/MyCop/Cop/skin.package\n"
                         "Skipped: MyCop.zip: readme.txt: not a package (it does not begin with DBPF)\n"
                         "Confirm Action: Add 1 package to the game's Downloads folder? [No]\n");
    EXPECT_EQ(tree(demo.downloadsPath), before);

    const std::string added = demo.downloadsPath + "/MyCop/Cop/skin.package";
    const auto copied = cli("add " + zip + " --yes");
    EXPECT_EQ(copied.status, 0) << copied.out;
    EXPECT_NE(copied.out.find("Added: " + added + "\n"), std::string::npos) << copied.out;
    EXPECT_EQ(test_support::readFile(added), skin);

    const auto again = cli("add " + zip + " --yes --json");
    EXPECT_EQ(again.status, 0);
    const auto json = nlohmann::json::parse(again.out);
    EXPECT_EQ(json[0]["state"], "Already in Downloads");
    EXPECT_EQ(json[0]["path"], added);

    // The skin where the game loads it: built from as it is, and confirmed.
    const auto built = cli("build --npc 'Female Maid' --skin " + quoted(added) + " --name cop --install --yes");
    EXPECT_EQ(built.status, 0) << built.out;
    EXPECT_EQ(built.out.find("Confirm Action: The game loads"), std::string::npos) << built.out;
    const auto checked = cli("check");
    EXPECT_NE(checked.out.find("Gladewick_Female_Maid.package = Replacement package integrity confirmed."),
              std::string::npos)
        << checked.out;
}

TEST_F(AddCliTest, HostileDownloadsAreRefusedWithAReasonAndNeverTheErrorReport)
{
    const std::string good = tinyPackage("good");
    ArchiveEntry bomb = fileEntry("bomb.package", "DBPF");
    // 64 << 20 is 67108864 zero bytes after a "DBPF" start. Paired below with a file size limit of
    // 8 << 20 (8388608 bytes), writing it fails as a full disk.
    bomb.zeroTail = 64ull << 20;
    std::vector<ArchiveEntry> many;
    // 100000 entries, none of them a package, must end in "Nothing Added" within the memory cap.
    for (int i = 0; i < 100000; ++i)
        many.push_back(fileEntry("m/" + std::to_string(i) + ".txt", "x"));
    std::string overlapping = app::intake::writeSims2Pack({{"a.package", good}, {"b.package", good}});
    // 18 is the length of "<Offset>8</Offset>". Moving one entry's offset from 8 to 2 makes its
    // byte range overlap another entry's.
    overlapping.replace(overlapping.find("<Offset>8</Offset>"), 18, "<Offset>2</Offset>");
    std::string pastEnd = app::intake::writeSims2Pack({{"a.package", good}});
    // Dropping the last 3 bytes leaves the final entry's data running past the end of the file.
    pastEnd.resize(pastEnd.size() - 3);
    // The explicit length 22 keeps all four bytes after the 18-character header, including those
    // after the embedded \xff bytes. Nothing follows but the opening tag, so a declared size runs
    // past the end.
    const std::string hugeList = std::string("Sims2 Packager 1.0\xff\xff\xff\x7f", 22) + "<Sims2Package>";
    test_support::writeFile(saved + "/overlap.sims2pack", overlapping);
    test_support::writeFile(saved + "/cut.sims2pack", pastEnd);
    test_support::writeFile(saved + "/huge.sims2pack", hugeList);
    std::string malformed = app::intake::writeSims2Pack({{"a.package", good}});
    // 15 is the length of "</Sims2Package>"; the misspelled closing tag makes the XML unreadable.
    malformed.replace(malformed.find("</Sims2Package>"), 15, "</Sims2Packag>>");
    test_support::writeFile(saved + "/malformed.sims2pack", malformed);
    test_support::writeFile(saved + "/text.zip", "not an archive");
    archive("names.zip", ArchiveFormat::Zip, {fileEntry("../../../escape.package", good)});
    // One archive carries three refusals; each is a separate case below expecting its own reason
    // from the same run.
    archive("links.tar.gz", ArchiveFormat::TarGz,
            {otherEntry("l.package", ArchiveEntry::Kind::SymbolicLink, "/etc/passwd"),
             otherEntry("h.package", ArchiveEntry::Kind::HardLink, "x.package"),
             otherEntry("p.package", ArchiveEntry::Kind::Fifo)});
    archive("locked.zip", ArchiveFormat::Zip, {fileEntry("s.package", good)}, "secret");
    archive("bomb.tar.gz", ArchiveFormat::TarGz, {bomb});
    archive("many.zip", ArchiveFormat::Zip, many);
    const std::string sample = std::string(GLADEWICK_SAMPLE_DIR);

    const struct {
        std::string file;
        std::string reason;
        std::string prelude;
    } cases[] = {
        {"overlap.sims2pack", "overlaps another packaged file", ""},
        {"cut.sims2pack", "past the end of the .sims2pack", ""},
        {"huge.sims2pack", "runs past the end of the file", ""},
        {"malformed.sims2pack", "cannot be read (XML", ""},
        {"text.zip", "neither a package, a .sims2pack nor an archive", ""},
        {"names.zip", "leads out of its folder", ""},
        {"links.tar.gz", "a symbolic link: links are never created or followed", ""},
        {"links.tar.gz", "a hard link", ""},
        {"links.tar.gz", "a device or pipe", ""},
        {"locked.zip", "protected by a password", ""},
        {"bomb.tar.gz", "The disk is full", test_support::fileSizeLimitPrelude(8 << 20)},
        {"many.zip", "Nothing Added: No package was found", ""},
        {quoted(sample + "/rar4_unicode_links.rar"), "a symbolic link", ""},
        {quoted(sample + "/rar5_unicode_links.rar"), "a symbolic link", ""},
    };
    // Each case must leave this snapshot of the game's Downloads folder exactly as it was.
    const std::string before = tree(demo.downloadsPath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The public samples lie beside the repository, not in every checkout.
        if (c.file.find(sample) != std::string::npos && !std::filesystem::exists(sample))
            continue;
        // Each refusal exits with 1, names its reason on stdout, writes nothing to stderr and
        // leaves no error log. That keeps it a told refusal rather than an error report.
        const auto run = cli("add " + c.file + " --yes", c.prelude);
        EXPECT_EQ(run.status, 1) << run.out.substr(0, 2000) << run.err;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out.substr(0, 2000);
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(std::filesystem::exists(dir.file("xdg/gladewick/errorlog.txt")));
        // Folders made for a copy that failed are gone again with it.
        EXPECT_TRUE(tree(demo.downloadsPath) == before) << tree(demo.downloadsPath);
    }
    // The name of the escaping entry must not appear at the temp root, in home or in the prefix.
    for (const char* outside : {"escape.package", "home/escape.package", "prefix/escape.package"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(outside))) << outside;
}

} // namespace
