// Expanding a resource body, with the marker file that shows where the
// program stopped should the expansion never come back.
#include "decompress_file.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>

#include "binary_support.hpp"
#include "platform/error_trap.hpp"
#include "platform/program_folder.hpp"
#include "platform/support_library.hpp"

namespace {
std::string nowText()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void writeMarker(const std::string& path)
{
    std::ofstream marker(path, std::ios::binary | std::ios::trunc);
    marker << "Decompression routine entered at " << nowText() << ".\r\n";
    marker.close();
    if (!marker)
        platform::throwRunError(platform::kPathFileAccess, "Path/File access error");
}
} // namespace

std::string gfstrDecompressFile(const std::string& data)
{
    return platform::guarded<std::string>("modSimsPackage", "gfstrDecompressFile", std::string{}, [&] {
        glngErrLocation = 1000;
        if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            platform::throwRunError(platform::kOverflow, "Overflow");
        const auto length = static_cast<std::int32_t>(data.size());
        const std::string marker = platform::programFolder() + "/DecompError.log";
        writeMarker(marker);
        std::string result =
            core::package::bytesAt(data, 4, 2) == gfstrHexToBytes("FB10") ? Decompress(data, length) : data;
        std::remove(marker.c_str());
        return result;
    });
}
