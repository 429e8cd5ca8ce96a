/*
 * Drives the inspect, extract and pack commands of gladewick-cli against packages made with
 * PackageBuilder or by hand in a temporary folder, checking exit statuses, text and JSON output
 * and the bytes of written files. The fixture's cli runs the program inside that folder, which is
 * also its program folder, and mixedPackage writes the shared sample: a compressed mesh, a plain
 * material and a directory entry, under an index of minor version 1 or 2. Several tests require
 * the streamed JSON to equal nlohmann's dump(2) of the same document plus a newline, with key
 * order kept through ordered_json. Status 0 is success, 1 a refused or damaged input, 2 wrong
 * usage and 3 an unexpected failure with an error report.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/package/binary_support.hpp"
#include "tests/cli/cli_runner.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using nlohmann::json;
using test_support::PackageBuilder;
using test_support::readFile;

using test_support::CliResult;

struct PackageCommandsTest : ::testing::Test {
    test_support::TempDir dir;

    /// Runs gladewick-cli in the temp folder, with its program folder there too.
    CliResult cli(const std::string& arguments) { return test_support::runCliIn(dir.path(), arguments, dir.path()); }

    // The mesh is the only compressed entry and the only one given a resource value; withDirectory
    // adds a third entry, which inspect lists last with type E86B1EEF.
    std::string mixedPackage(std::int32_t indexMinor)
    {
        const std::string path = dir.file("mixed.package");
        PackageBuilder()
            .indexMinor(indexMinor)
            .add("AC4F8687", "1C0532FA", "00000001", "0000000A", std::string(3000, 'm'), true)
            .add("49596978", "1C0532FA", "00000002", "material body")
            .withDirectory()
            .writeTo(path);
        return path;
    }
};
} // namespace

TEST_F(PackageCommandsTest, inspectJsonDescribesEveryEntry)
{
    // Minor 2 gives 24-byte index entries that carry a resource field, and minor 1 gives 20-byte
    // ones without it, so three entries take 72 or 60 bytes and the mesh's resource reads 00000000
    // under minor 1.
    for (std::int32_t minor : {1, 2}) {
        SCOPED_TRACE(minor);
        const std::string path = mixedPackage(minor);
        const CliResult run = cli("inspect " + path + " --json");
        ASSERT_EQ(run.status, 0) << run.err;
        const json report = json::parse(run.out);
        EXPECT_EQ(report["header"]["index_minor"], minor);
        EXPECT_EQ(report["header"]["index_count"], 3);
        EXPECT_EQ(report["header"]["index_size"], minor == 2 ? 72 : 60);
        ASSERT_EQ(report["resources"].size(), 3u);
        const json& mesh = report["resources"][0];
        EXPECT_EQ(mesh["type"], "AC4F8687");
        EXPECT_EQ(mesh["resource"], minor == 2 ? "0000000A" : "00000000");
        // The first resource's data starts right after the 96 bytes before the data.
        EXPECT_EQ(mesh["offset"], 96);
        EXPECT_EQ(mesh["compressed"], true);
        EXPECT_EQ(mesh["uncompressed_size"], 3000);
        // size is the stored, compressed length, smaller than the 3000 bytes it expands to.
        EXPECT_LT(mesh["size"].get<int>(), 3000);
        // ok is present only when --verify is given.
        EXPECT_FALSE(mesh.contains("ok"));
        const json& material = report["resources"][1];
        EXPECT_EQ(material["compressed"], false);
        EXPECT_EQ(material["uncompressed_size"], material["size"]);
        EXPECT_EQ(report["resources"][2]["type"], "E86B1EEF");
        // Written piece by piece, the document is the one dump(2) gives.
        for (const char* options : {" --json", " --verify --json"}) {
            const CliResult listed = cli("inspect " + path + options);
            // ordered_json keeps keys in the order they appear, so re-dumping reproduces the text
            // only if the streamed writer matches dump(2) byte for byte.
            EXPECT_EQ(listed.out, nlohmann::ordered_json::parse(listed.out).dump(2) + "\n") << options;
        }
    }
}

TEST_F(PackageCommandsTest, inspectTextHasAHeaderAndALinePerEntry)
{
    const CliResult run = cli("inspect " + mixedPackage(2));
    ASSERT_EQ(run.status, 0);
    // Each text line gives type, group, instance and resource in hex.
    EXPECT_NE(run.out.find("AC4F8687 1C0532FA 00000001 0000000A"), std::string::npos);
    EXPECT_NE(run.out.find("E86B1EEF E86B1EEF 286B1F03 00000000"), std::string::npos);
    EXPECT_NE(run.out.find("3 entries"), std::string::npos);
}

TEST_F(PackageCommandsTest, verifyFlagsDamagedResources)
{
    std::string bytes = PackageBuilder()
                            .add("AC4F8687", "00000000", "00000001", std::string(2000, 'a'), true)
                            .add("AC4F8687", "00000000", "00000002", std::string(2000, 'b'), true)
                            .build();
    // The first resource's compressed data starts at 96; changing the byte 8 into it changes the
    // size it claims to expand to, so that resource fails verification while the second stays
    // sound.
    bytes[96 + 8] = '\x7F';  // first resource now claims a different uncompressed size
    test_support::writeFile(dir.file("damaged.package"), bytes);

    const CliResult run = cli("inspect damaged.package --verify --json");
    EXPECT_EQ(run.status, 1);
    const json report = json::parse(run.out);
    EXPECT_EQ(report["resources"][0]["ok"], false);
    EXPECT_EQ(report["resources"][1]["ok"], true);
    // The error stream counts the damaged resources against the total.
    EXPECT_NE(run.err.find("1 of 2"), std::string::npos);

    // Without --decode the mixed package verifies as sound.
    EXPECT_EQ(cli("inspect " + mixedPackage(2) + " --verify").status, 0);
}

TEST_F(PackageCommandsTest, streamedJsonIsTheWholeDocumentAsDumpWritesIt)
{
    // Entries are written one by one; the result must still be exactly what
    // one dump of the whole report gives, for an empty index too.
    PackageBuilder().writeTo(dir.file("empty.package"));
    // The mixed package's mesh data is no mesh: --decode counts it damaged.
    const struct {
        std::string arguments;
        int status;
    } cases[] = {{mixedPackage(2) + " --json --verify --decode", 1}, {"empty.package --json", 0}};
    for (const auto& [arguments, status] : cases) {
        SCOPED_TRACE(arguments);
        const CliResult run = cli("inspect " + arguments);
        ASSERT_EQ(run.status, status) << run.err;
        EXPECT_EQ(run.out, nlohmann::ordered_json::parse(run.out).dump(2) + "\n");
    }
}

TEST_F(PackageCommandsTest, verifyAndExpansionShareOneRuleForTheCompressionMark)
{
    // Eight bytes with 10 FB at 4 and 5: marked compressed, too short to
    // expand. Verify must call it damaged, as expansion does.
    test_support::writeFile(dir.file("short.package"),
                            PackageBuilder().add("49596978", "00000000", "00000001", std::string("\0\0\0\0\x10\xFB\0\0", 8)).build());
    // The two mark bytes at 4 and 5 flag the resource as compressed whatever its length; verify
    // and extract must both reject this one.
    const CliResult verify = cli("inspect short.package --verify --json");
    EXPECT_EQ(verify.status, 1);
    const json report = json::parse(verify.out);
    EXPECT_EQ(report["resources"][0]["compressed"], true);
    EXPECT_EQ(report["resources"][0]["ok"], false);
    // extract ends this case in status 3, while verify reports status 1.
    EXPECT_EQ(cli("extract short.package 49596978 -o out.bin").status, 3);
}

TEST_F(PackageCommandsTest, readsNeedNoWritableProgramFolder)
{
    // The program folder cannot be made (its parent is a file): the
    // expansion marker cannot be written, and that must not stop a read.
    const std::string path = mixedPackage(2);
    test_support::writeFile(dir.file("not-a-folder"), "x");
    const auto run = [&](const std::string& arguments) {
        // The third argument is the program folder; here it lies under a plain file, so it can
        // never be made.
        return test_support::runCliIn(dir.path(), arguments, dir.file("not-a-folder")).status;
    };
    EXPECT_EQ(run("inspect " + path + " --decode --json"), 0) << readFile(dir.file("stderr.txt"));
    EXPECT_EQ(run("extract " + path + " AC4F8687 -o mesh.bin"), 0) << readFile(dir.file("stderr.txt"));
    // extract still expands the mesh back to its 3000 bytes without a program folder.
    EXPECT_EQ(readFile(dir.file("mesh.bin")), std::string(3000, 'm'));
}

TEST_F(PackageCommandsTest, hostilePackageEndsInTheErrorReport)
{
    std::string bytes = PackageBuilder().add("49596978", "00000000", "00000001", "x").build();
    // An index count of two billion cannot fit in the file; opening must end in status 3 with a
    // report naming the procedure and the file, and the error log written to the program folder.
    test_support::putLong(bytes, PackageBuilder::kIndexCountAt, 2000000000);
    test_support::writeFile(dir.file("hostile.package"), bytes);
    const CliResult run = cli("inspect hostile.package");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Procedure: gsOpenPackageFile"), std::string::npos);
    EXPECT_NE(run.err.find("Filename = hostile.package"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.file("gladewick/errorlog.txt")));

    // A missing file is an ordinary error: status 1, with the file named.
    const CliResult missing = cli("inspect nothing.package");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nothing.package"), std::string::npos);
}

TEST_F(PackageCommandsTest, filesThatAreNoSims2PackageAreRefusedWithWhatTheySeemToBe)
{
    // A ZIP archive read as a package had an empty index: "inspect --verify"
    // called it sound.
    test_support::writeFile(dir.file("x.package"), std::string("PK\x03\x04\x14\0\0\0", 8) + std::string(300, 'z'));
    // 12 header bytes plus 84 zeros make the 96 bytes that come before a package's data.
    test_support::writeFile(dir.file("sims4.package"),
                            std::string("DBPF\x02\0\0\0\x01\0\0\0", 12) + std::string(84, '\0'));
    ASSERT_EQ(::mkfifo(dir.file("fifo.package").c_str(), 0600), 0);
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"x.package", "Not A Sims 2 Package: x.package\n\nThis is not a package of The Sims 2: it seems to be a ZIP archive"},
        {"sims4.package", "Not A Sims 2 Package: sims4.package\n\nThis is not a package of The Sims 2: it seems to be a "
                          "package of The Sims 3 or 4 (DBPF 2.x)."},
        {"fifo.package", "Not A Sims 2 Package: fifo.package\n\nThis is not a package of The Sims 2: it is a named pipe"},
        {"gone.package", "File Not Found: gone.package\n\nThere is no such file."},
    };
    // Each file goes through inspect, inspect --verify and details; all must stop at status 1 with
    // the message at the very start of stderr and nothing on stdout.
    for (const auto& c : cases)
        for (const std::string command : {"inspect --verify", "inspect", "details"}) {
            SCOPED_TRACE(command + " " + c.file);
            const CliResult run = cli(command + " " + c.file);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
}

TEST_F(PackageCommandsTest, extractWritesTheFirstMatch)
{
    const std::string path = mixedPackage(2);
    const struct {
        const char* arguments;
        int status;
        std::string body;
    } cases[] = {
        {"AC4F8687 -o out.bin", 0, std::string(3000, 'm')},
        {"AC4F8687 1C0532FA 00000001 0000000A -o out.bin", 0, std::string(3000, 'm')},
        {"49596978 1C0532FA -o out.bin --raw", 0, "material body"},
        {"AC4F8687 1C0532FA 00000001 00000000 -o out.bin", 1, ""},
        {"AC4F868 -o out.bin", 2, ""},
        {"AC4F8687", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Removed first, so a case that writes nothing is not judged by the previous case's file.
        std::filesystem::remove(dir.file("out.bin"));
        const CliResult run = cli("extract " + path + " " + c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Without --raw the mesh comes out expanded; with --raw the uncompressed material is
        // written as stored.
        EXPECT_EQ(readFile(dir.file("out.bin")), c.body);
    }
    const CliResult raw = cli("extract " + path + " AC4F8687 -o out.bin --raw");
    // --raw on the compressed mesh keeps its stored form, with the compression mark at bytes 4 and
    // 5.
    EXPECT_EQ(readFile(dir.file("out.bin")).substr(4, 2), "\x10\xFB");
}

TEST_F(PackageCommandsTest, packBuildsAPackageThatInspectReadsBack)
{
    test_support::writeFile(dir.file("a.bin"), std::string(10, 'a'));
    test_support::writeFile(dir.file("b.bin"), std::string(20, 'b'));
    test_support::writeFile(dir.file("c.bin"), std::string(30, 'c'));
    const CliResult run = cli("pack out.package EBCF3E27:00000001:00000002:00000003=a.bin "
                        "AC4F8687:00000001:00000002:00000004=b.bin 49596978:00000001:00000002:00000005=c.bin");
    ASSERT_EQ(run.status, 0) << run.err;
    // 96 bytes before the data, 10 + 20 + 30 bytes of data and three 24-byte index entries: 96 +
    // 60 + 72 = 228.
    EXPECT_EQ(readFile(dir.file("out.package")).size(), 228u);

    const json report = json::parse(cli("inspect out.package --json").out);
    EXPECT_EQ(report["resources"][2]["resource"], "00000005");
    // The third resource's data follows a.bin and b.bin: 96 + 10 + 20 = 126.
    EXPECT_EQ(report["resources"][2]["offset"], 126);

    EXPECT_EQ(cli("pack narrow.package --index-minor 1 EBCF3E27:00000001:00000002:00000003=a.bin").status, 0);
    // One 10-byte resource and one 20-byte minor-1 index entry: 96 + 10 + 20 = 126.
    EXPECT_EQ(readFile(dir.file("narrow.package")).size(), 96u + 10 + 20);

    // A key of three parts instead of four, or a non-numeric index minor, is wrong usage (2); a
    // missing input file is refused with 1.
    EXPECT_EQ(cli("pack bad.package EBCF3E27:00000001:00000002=a.bin").status, 2);
    EXPECT_EQ(cli("pack bad.package --index-minor x").status, 2);
    EXPECT_EQ(cli("pack bad.package EBCF3E27:00000001:00000002:00000003=missing.bin").status, 1);
}
