#include "app/skin_index/skin_index.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "app/skin_index/skin_files.hpp"
#include "app/skin_index/sqlite_database.hpp"
#include "core/catalogue/npc_table.hpp"
#include "tests/builder/builder_fixture.hpp"
#include "tests/support/package_builder.hpp"

namespace builder_test {
namespace {

using app::skin_index::SkinIndex;
using app::skin_index::SkinRecord;
using core::resources::PropertySpec;

class SkinIndexTest : public BuilderTest {
protected:
    std::string cacheFile() const { return dir.file("cache/gladewick/skins.sqlite"); }

    /// A skin package with the given properties and a "name".
    std::string skin(const std::string& relative, const std::string& name,
                     std::vector<PropertySpec> properties = SkinSpec::adultFemaleFullBody())
    {
        SkinSpec recipe;
        recipe.properties = std::move(properties);
        if (!name.empty())
            recipe.properties.push_back({PropertySpec::Kind::String, "name", name, 0});
        return put(dataPath + "/" + relative, skinPackage(recipe));
    }

    static std::vector<std::string> paths(const std::vector<SkinRecord>& records)
    {
        std::vector<std::string> out;
        for (const auto& record : records)
            out.push_back(record.path);
        return out;
    }
};

TEST_F(SkinIndexTest, RefreshReadsOnlyNewAndChangedPackagesAndDropsRemovedOnes)
{
    skin("Downloads/Maids/maid.package", "Blue Maid", {number("outfit", 8), number("age", 72), number("gender", 1)});
    skin("Downloads/police.package", "");
    const std::string other = put(downloads() + "/Meshes/mesh.package", customMeshPackage(defaultChain().shape, {"m"}));
    skin("SavedSims/Old/elder.package", "Elder", {number("outfit", 4), number("age", 16)});
    skin("Downloads/.hidden/skipped.package", "hidden");
    put(downloads() + "/notes.txt", "not a package");

    SkinIndex index(cacheFile());
    auto first = index.refresh(dataPath);
    EXPECT_EQ(first.packages, 4u);
    EXPECT_EQ(first.read, 4u);
    auto skins = index.skins(dataPath);
    ASSERT_EQ(paths(skins), (std::vector<std::string>{"Downloads/Maids/maid.package", "Downloads/police.package",
                                                      "SavedSims/Old/elder.package"}));
    EXPECT_EQ(skins[0].name, "Blue Maid");
    EXPECT_EQ(skins[0].traits.age, 72.0);
    EXPECT_EQ(skins[0].folder(), "/Downloads/Maids");
    EXPECT_EQ(skins[0].fileName(), "maid.package");
    EXPECT_EQ(skins[1].name, "");
    EXPECT_EQ(skins[2].traits.outfit, 4.0);
    EXPECT_FALSE(skins[2].traits.gender);

    // A second program opening the same file sees the index and reads nothing.
    EXPECT_EQ(SkinIndex(cacheFile()).refresh(dataPath).read, 0u);

    // A package grown into a skin, a skin rewritten and one removed: only
    // those two are read again; the removed one drops out.
    put(other, skinPackage({}));
    skin("Downloads/police.package", "Police", {number("outfit", 8), number("age", 8), number("gender", 2)});
    // Same bytes, a later time: read again all the same.
    const std::string maid = dataPath + "/Downloads/Maids/maid.package";
    std::filesystem::last_write_time(maid, std::filesystem::last_write_time(maid) + std::chrono::seconds(5));
    std::filesystem::remove(dataPath + "/SavedSims/Old/elder.package");
    const auto second = index.refresh(dataPath);
    EXPECT_EQ(second.read, 3u);
    skins = index.skins(dataPath);
    ASSERT_EQ(paths(skins), (std::vector<std::string>{"Downloads/Maids/maid.package", "Downloads/Meshes/mesh.package",
                                                      "Downloads/police.package"}));
    EXPECT_EQ(skins[2].name, "Police");
    EXPECT_EQ(skins[2].traits.gender, 2.0);

    // A folder moved with its packages: they are found at their new place,
    // and nothing stays behind at the old one.
    std::filesystem::create_directories(dataPath + "/Downloads/Uniforms");
    std::filesystem::rename(dataPath + "/Downloads/Maids", dataPath + "/Downloads/Uniforms/Maids");
    EXPECT_EQ(index.refresh(dataPath).read, 1u);
    EXPECT_EQ(paths(index.skins(dataPath)),
              (std::vector<std::string>{"Downloads/Meshes/mesh.package", "Downloads/police.package",
                                        "Downloads/Uniforms/Maids/maid.package"}));
    EXPECT_EQ(SkinIndex(cacheFile()).refresh(dataPath).read, 0u);
}

TEST_F(SkinIndexTest, RefreshAndListShowsTheSkinsAsTheyAreAfterTheRefresh)
{
    skin("Downloads/Maids/maid.package", "Blue Maid");
    skin("Downloads/police.package", "Police");
    SkinIndex(cacheFile()).refresh(dataPath);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
        int restarts;  // the listing read while walking is dropped only when the index changed
    };
    const Case cases[] = {
        {"nothing changed", [] {}, {"Downloads/Maids/maid.package", "Downloads/police.package"}, 0},
        {"a skin added", [&] { skin("Downloads/Maids/butler.package", "Butler"); },
         {"Downloads/Maids/butler.package", "Downloads/Maids/maid.package", "Downloads/police.package"}, 1},
        {"a skin removed", [&] { std::filesystem::remove(dataPath + "/Downloads/police.package"); },
         {"Downloads/Maids/butler.package", "Downloads/Maids/maid.package"}, 1},
        {"a folder gone", [&] { std::filesystem::remove_all(dataPath + "/Downloads/Maids"); }, {}, 1},
    };
    for (const Case& c : cases) {
        c.change();
        SkinIndex index(cacheFile());
        std::vector<std::string> listed;
        int restarts = 0;
        const auto result = index.refreshAndList(
            dataPath, "", [&](const SkinRecord& skin) { listed.push_back(skin.path); },
            [&] {
                ++restarts;
                listed.clear();
            });
        EXPECT_EQ(listed, c.expected) << c.what;
        EXPECT_EQ(restarts, c.restarts) << c.what;
        EXPECT_EQ(result.changed, c.restarts > 0) << c.what;
    }
}

TEST_F(SkinIndexTest, FindMatchesFileNameOrNameIgnoringCaseAndTakesTextLiterally)
{
    skin("Downloads/Work/MaidUniform.package", "Blue dress");
    skin("Downloads/Work/chef.package", "Kitchen 100% whites");
    skin("Downloads/O'Brien/cop_uniform.package", "Police's best");
    SkinIndex index(cacheFile());
    index.refresh(dataPath);
    struct Case {
        std::string find;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"maid", {"Downloads/Work/MaidUniform.package"}},
        {"BLUE", {"Downloads/Work/MaidUniform.package"}},
        {"uniform", {"Downloads/O'Brien/cop_uniform.package", "Downloads/Work/MaidUniform.package"}},
        {"work", {}},  // the folder is not searched
        {"100%", {"Downloads/Work/chef.package"}},
        {"%", {"Downloads/Work/chef.package"}},
        {"_", {"Downloads/O'Brien/cop_uniform.package"}},
        {"'s best", {"Downloads/O'Brien/cop_uniform.package"}},
        {"'; DROP TABLE files; --", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths(index.skins(dataPath, c.find)), c.expected) << c.find;
    EXPECT_EQ(index.skins(dataPath).size(), 3u);
}

TEST_F(SkinIndexTest, DamagedPackagesAreNamedOnEveryRefreshUntilMended)
{
    skin("Downloads/good.package", "good");
    const std::string cut = put(downloads() + "/cut.package", std::string(24, 'D'));
    // A skin whose XML property set has a line that is no property.
    const std::string badProperties =
        put(downloads() + "/badset.package", test_support::PackageBuilder()
                                                 .add("AC506764", "7FEFFF43", "00000001", "definition")
                                                 .add("1C4A276C", "7FEFFF43", "00000002", "texture")
                                                 .add("EBCF3E27", "7FEFFF43", "00000003", "<?xml version=\"1.0\"?>\n<cGZPropertySetString>\nno property\n")
                                                 .build());
    SkinIndex index(cacheFile());
    for (int run = 0; run < 2; ++run) {
        const auto result = index.refresh(dataPath);
        ASSERT_EQ(result.damaged.size(), 2u) << run;
        EXPECT_EQ(result.damaged[0].path, badProperties);
        EXPECT_EQ(result.damaged[1].path, cut);
        EXPECT_EQ(result.damaged[1].error, "Input past end of file");
        EXPECT_EQ(paths(index.skins(dataPath)), std::vector<std::string>{"Downloads/good.package"});
    }
    EXPECT_TRUE(traps.empty());
    std::filesystem::remove(cut);
    EXPECT_EQ(index.refresh(dataPath).damaged.size(), 1u);
}

TEST_F(SkinIndexTest, DamagedOrForeignCacheFilesAreBuiltAgain)
{
    skin("Downloads/maid.package", "maid");
    {
        SkinIndex index(cacheFile());
        index.refresh(dataPath);
    }
    const std::string good = test_support::readFile(cacheFile());
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"not a database", [&] { test_support::writeFile(cacheFile(), std::string(5000, 'x')); }},
        {"cut short", [&] { test_support::writeFile(cacheFile(), good.substr(0, good.size() / 2)); }},
        {"a page overwritten",
         [&] {
             std::string bytes = good;
             for (std::size_t k = 4096 + 100; k < bytes.size() && k < 4096 + 2000; ++k)
                 bytes[k] = '\x5A';
             test_support::writeFile(cacheFile(), bytes);
         }},
        {"another layout",
         [&] {
             app::skin_index::Database db(cacheFile(), 1000);
             db.exec("PRAGMA user_version=99");
         }},
        {"someone else's database",
         [&] {
             std::filesystem::remove(cacheFile());
             app::skin_index::Database db(cacheFile(), 1000);
             db.exec("CREATE TABLE files(x); INSERT INTO files VALUES(1)");
         }},
    };
    for (const Case& c : cases) {
        test_support::writeFile(cacheFile(), good);
        for (const char* suffix : {"-wal", "-shm"})
            std::filesystem::remove(cacheFile() + suffix);
        c.damage();
        SkinIndex index(cacheFile());
        EXPECT_FALSE(index.inMemory()) << c.what;
        index.refresh(dataPath);
        EXPECT_EQ(paths(index.skins(dataPath)), std::vector<std::string>{"Downloads/maid.package"}) << c.what;
        EXPECT_EQ(app::skin_index::Database(cacheFile(), 1000).scalar("PRAGMA integrity_check"), "ok") << c.what;
    }
}

TEST_F(SkinIndexTest, AListingThatMeetsADamagedPageStartsOverOnTheRebuiltIndex)
{
    // Enough skins, with long names, for the listing to span several pages.
    std::vector<std::string> expected;
    for (int k = 0; k < 120; ++k) {
        char relative[64];
        std::snprintf(relative, sizeof relative, "Downloads/Uniforms/uniform %03d.package", k);
        skin(relative, std::string(60, 'n') + std::to_string(k));
        expected.push_back(relative);
    }
    SkinIndex(cacheFile()).refresh(dataPath);  // closing it folds the journal into the file
    std::int64_t lastPage = 0, pageSize = 0;
    {
        app::skin_index::Database db(cacheFile(), 1000);
        pageSize = std::stoll(db.scalar("PRAGMA page_size"));
        app::skin_index::Statement leaves(
            db.handle(), "SELECT pageno FROM dbstat WHERE name='files_skins' AND pagetype='leaf' ORDER BY path");
        int count = 0;
        while (leaves.step()) {
            lastPage = leaves.integer(0);
            ++count;
        }
        ASSERT_GT(count, 2);
    }
    std::fstream file(cacheFile(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((lastPage - 1) * pageSize);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\x5A');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    file.close();

    SkinIndex index(cacheFile());
    int restarts = 0;
    std::vector<std::string> listed;
    index.forEachSkin(
        dataPath, "", [&](const SkinRecord& skin) { listed.push_back(skin.path); },
        [&] {
            ++restarts;
            listed.clear();
        });
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(paths(index.skins(dataPath)), expected);
    EXPECT_EQ(app::skin_index::Database(cacheFile(), 1000).scalar("PRAGMA integrity_check"), "ok");
}

TEST_F(SkinIndexTest, ACacheFolderThatCannotBeWrittenLeavesTheIndexInMemory)
{
    skin("Downloads/maid.package", "maid");
    test_support::writeFile(dir.file("blocked"), "a file where the folder would be");
    SkinIndex index(dir.file("blocked/gladewick/skins.sqlite"));
    EXPECT_TRUE(index.inMemory());
    index.refresh(dataPath);
    EXPECT_EQ(index.skins(dataPath).size(), 1u);
}

TEST_F(SkinIndexTest, ThumbnailsAreKeptUntilThePackageChanges)
{
    const std::string maid = skin("Downloads/maid.package", "maid");
    SkinIndex index(cacheFile());
    index.refresh(dataPath);
    EXPECT_FALSE(index.thumbnail(dataPath, "Downloads/maid.package"));
    index.storeThumbnail(dataPath, "Downloads/maid.package", std::string("PNG\0bytes", 9));
    EXPECT_EQ(SkinIndex(cacheFile()).thumbnail(dataPath, "Downloads/maid.package"), std::string("PNG\0bytes", 9));
    index.refresh(dataPath);
    EXPECT_TRUE(index.thumbnail(dataPath, "Downloads/maid.package"));

    skin("Downloads/maid.package", "maid, second edition");
    index.refresh(dataPath);
    EXPECT_FALSE(index.thumbnail(dataPath, "Downloads/maid.package"));
    // Another data folder's index is its own.
    EXPECT_TRUE(index.skins(dataPath + "/elsewhere").empty());
}

// A link at the index's place or at SQLite's files beside it is never
// written through: the index lives in memory, says why, and the link and
// what it points at stay as they were.
TEST_F(SkinIndexTest, ALinkAtTheIndexOrItsJournalIsNeverFollowed)
{
    skin("Downloads/maid.package", "maid");
    struct Case {
        const char* what;
        const char* suffix;   // of the linked file: "" the index itself
        bool dangling;
        bool sqliteTarget;    // another program's database
    };
    const Case cases[] = {
        {"index linked to a text file", "", false, false},
        {"index linked to another database", "", false, true},
        {"index linked to nothing", "", true, false},
        {"journal linked to a text file", "-wal", false, false},
        {"journal linked to nothing", "-journal", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.file("cache"));
        std::filesystem::create_directories(dir.file("cache/gladewick"));
        const std::string target = dir.file("cache/target");
        std::string before;
        if (!c.dangling && c.sqliteTarget) {
            app::skin_index::Database other(target, 1000);
            other.exec("CREATE TABLE notes(text); INSERT INTO notes VALUES('theirs')");
        } else if (!c.dangling) {
            test_support::writeFile(target, "the player's own notes\n");
        }
        if (!c.dangling)
            before = test_support::readFile(target);
        const std::string link = cacheFile() + c.suffix;
        std::filesystem::create_symlink(target, link);

        SkinIndex index(cacheFile());
        EXPECT_TRUE(index.inMemory());
        EXPECT_NE(index.memoryReason().find(link + " is a link"), std::string::npos) << index.memoryReason();
        index.refresh(dataPath);
        EXPECT_EQ(paths(index.skins(dataPath)), std::vector<std::string>{"Downloads/maid.package"});

        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), target);
        if (c.dangling) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
        } else {
            EXPECT_EQ(test_support::readFile(target), before);
        }
    }
}

// Another program holding the index locked (a database browser left open
// on it) costs no wait of seconds and no error: the run lists from the
// folders in memory, and the next run brings the file up to date.
TEST_F(SkinIndexTest, AnIndexLockedByAnotherProgramListsAtOnceAndIsUpdatedNextTime)
{
    skin("Downloads/maid.package", "maid");
    SkinIndex(cacheFile()).refresh(dataPath);
    skin("Downloads/police.package", "police");
    {
        app::skin_index::Database other(cacheFile(), 0);
        other.exec("BEGIN EXCLUSIVE");
        const auto start = std::chrono::steady_clock::now();
        SkinIndex index(cacheFile());
        std::vector<std::string> listed;
        const auto result = index.refreshAndList(
            dataPath, "", [&](const SkinRecord& skin) { listed.push_back(skin.path); }, [&] { listed.clear(); });
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(index.inMemory());
        EXPECT_TRUE(index.memoryReason().empty());  // nothing for the player to mend
        EXPECT_EQ(listed, (std::vector<std::string>{"Downloads/maid.package", "Downloads/police.package"}));
        EXPECT_EQ(result.read, 1u);  // what the file held was taken over, not read again
        other.exec("ROLLBACK");
    }
    SkinIndex next(cacheFile());
    EXPECT_FALSE(next.inMemory());
    EXPECT_EQ(next.refresh(dataPath).read, 1u);
    EXPECT_EQ(paths(next.skins(dataPath)), (std::vector<std::string>{"Downloads/maid.package", "Downloads/police.package"}));
}

// Rewritten in place with its old size and modification time put back (as
// touch -r leaves it): the change time tells, and the skin is read again.
TEST_F(SkinIndexTest, ASkinRewrittenWithItsOldSizeAndTimeIsReadAgain)
{
    const std::string maid = skin("Downloads/maid.package", "Blue");
    SkinIndex index(cacheFile());
    index.refresh(dataPath);
    struct stat before {};
    ASSERT_EQ(::stat(maid.c_str(), &before), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    skin("Downloads/maid.package", "Pink");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, maid.c_str(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(maid.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);

    EXPECT_EQ(index.refresh(dataPath).read, 1u);
    ASSERT_EQ(index.skins(dataPath).size(), 1u);
    EXPECT_EQ(index.skins(dataPath)[0].name, "Pink");
}

// A folder the index has not seen is listed without a stat of each plain
// package: the stamps taken as they are read must give the digest that the
// next walk, which stats each one, finds again.
TEST_F(SkinIndexTest, ANewFolderReadOnceIsUnchangedToTheNextRefresh)
{
    skin("Downloads/New/maid.package", "Blue");
    skin("Downloads/Other/police.package", "Police");
    std::filesystem::create_symlink(dataPath + "/Downloads/Other/police.package", downloads() + "/New/link.package");
    put(downloads() + "/New/cut.package", std::string(24, 'D'));
    SkinIndex index(cacheFile());
    EXPECT_EQ(index.refresh(dataPath).read, 4u);
    const auto again = index.refresh(dataPath);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.read, 0u);
    ASSERT_EQ(again.damaged.size(), 1u);
    EXPECT_EQ(paths(index.skins(dataPath)),
              (std::vector<std::string>{"Downloads/New/link.package", "Downloads/New/maid.package",
                                        "Downloads/Other/police.package"}));
}

// A package is read through its folder's descriptor, by the name the walk
// listed: whatever that name has become since is judged as the whole path
// would be, and nothing that is no plain file is waited on.
TEST_F(SkinIndexTest, APackageReadFromItsFolderIsJudgedByWhatTheNameIsNow)
{
    skin("Downloads/maid.package", "Blue");
    put(downloads() + "/cut.package", std::string(24, 'D'));
    ASSERT_EQ(::mkfifo((downloads() + "/pipe.package").c_str(), 0600), 0);
    std::filesystem::create_directory(downloads() + "/folder.package");
    const int folderFd = ::open(downloads().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    using app::skin_index::PackageKind;
    const struct {
        const char* name;
        PackageKind kind;
        const char* error;
    } cases[] = {
        {"maid.package", PackageKind::Skin, ""},
        {"cut.package", PackageKind::Damaged, "Input past end of file"},
        // No plain file any more, or none at all: no error is given, and
        // the next walk (which lists plain files only) drops it.
        {"pipe.package", PackageKind::Damaged, ""},
        {"folder.package", PackageKind::Damaged, ""},
        {"gone.package", PackageKind::Damaged, ""},
    };
    app::skin_index::PackageReader reader;
    for (const auto& c : cases) {
        const auto facts = reader.read(folderFd, c.name, downloads() + "/" + c.name);
        EXPECT_EQ(facts.kind, c.kind) << c.name;
        EXPECT_EQ(facts.error, c.error) << c.name;
    }
    EXPECT_EQ(reader.read(folderFd, "maid.package", downloads() + "/maid.package").name, "Blue");
    ::close(folderFd);
    EXPECT_TRUE(traps.empty());
}

// Several "age" values and a missing one reach the listing as the builder
// reads them, so "fits" there is what Select and the save decide.
TEST_F(SkinIndexTest, EveryAgeAndGenderIsKeptInOrderForTheFit)
{
    skin("Downloads/twice.package", "twice", {number("outfit", 8), number("age", 2), number("age", 8), number("gender", 1)});
    skin("Downloads/ageless.package", "ageless", {number("outfit", 8), number("gender", 1)});
    SkinIndex index(cacheFile());
    index.refresh(dataPath);
    const auto skins = SkinIndex(cacheFile()).skins(dataPath);  // read back from the file
    ASSERT_EQ(paths(skins), (std::vector<std::string>{"Downloads/ageless.package", "Downloads/twice.package"}));
    core::catalogue::loadCatalogue();
    EXPECT_EQ(app::skin_index::fitProblem(skins[0].traits, 0), "no age given");
    EXPECT_EQ(app::skin_index::fitProblem(skins[1].traits, 0), "for children");
    EXPECT_EQ(skins[1].traits.age, 8.0);  // shown as the detail box shows it
}

} // namespace
} // namespace builder_test
