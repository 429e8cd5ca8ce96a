// Feeds arbitrary bytes, as a downloaded file, through the whole intake:
// plan and copy into a scratch Downloads folder. Whatever the bytes, nothing
// may be created outside that folder and no temporary may stay behind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/intake/intake_plan.hpp"

namespace {

const std::filesystem::path& scratch()
{
    static const std::filesystem::path root = [] {
        // In memory where there is such a folder: every copy is flushed to
        // the disk, which on a disk would make the runs few.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        const std::filesystem::path path = base / ("gladewick-fuzz-intake-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "game" / "Downloads");
        return path;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path download = scratch() / "download.zip";
    std::FILE* file = std::fopen(download.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const std::string downloads = (scratch() / "game" / "Downloads").string();
    // A small disk, so that a member that expands a long way is refused early.
    const auto smallDisk = [](const std::string&) { return std::uint64_t(64) << 20; };
    const auto plan = app::intake::planIntake({download.string()}, "", downloads, smallDisk);
    app::intake::executeIntake(plan);

    // Only the download and the Downloads folder's own tree may exist.
    for (const auto& entry : std::filesystem::directory_iterator(scratch()))
        if (entry.path() != download && entry.path() != scratch() / "game")
            std::abort();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch() / "game"))
        if (entry.is_symlink() || entry.path().filename().string().rfind(".gladewick-", 0) == 0)
            std::abort();
    std::filesystem::remove_all(downloads);
    std::filesystem::create_directories(downloads);
    return 0;
}
