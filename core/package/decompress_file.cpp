// Expanding a resource body, with the marker file that shows where the
// program stopped should the expansion never come back.
#include "decompress_file.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>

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

std::string markerPath()
{
    return platform::programFolder() + "/DecompError.log";
}

/// The marker is evidence for support, not part of the read: a program
/// folder that cannot take it (read-only, full) must not stop the read.
void writeMarker(const std::string& path)
{
    std::ofstream marker(path, std::ios::binary | std::ios::trunc);
    marker << "Decompression routine entered at " << nowText() << ".\r\n";
}

// The scope that shares one marker among a command's expansions.
struct MarkerScopeState {
    int depth = 0;
    bool written = false;
    bool failed = false;
};
thread_local MarkerScopeState g_scope;  // each thread shares the marker with its own reads
} // namespace

namespace core::package {
bool isCompressedResource(std::string_view data)
{
    return data.size() >= 6 && data[4] == '\x10' && data[5] == '\xFB';
}

DecompressionMarkerScope::DecompressionMarkerScope()
{
    if (g_scope.depth == 0)
        g_scope = MarkerScopeState{};
    ++g_scope.depth;
}

DecompressionMarkerScope::~DecompressionMarkerScope()
{
    if (--g_scope.depth > 0)
        return;
    if (g_scope.written && !g_scope.failed)
        std::remove(markerPath().c_str());
    g_scope = MarkerScopeState{};
}
} // namespace core::package

std::string gfstrDecompressFile(const std::string& data)
{
    return platform::guarded<std::string>("modSimsPackage", "gfstrDecompressFile", std::string{}, [&] {
        glngErrLocation = 1000;
        if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            platform::throwRunError(platform::kOverflow, "Overflow");
        const auto length = static_cast<std::int32_t>(data.size());
        const bool shared = g_scope.depth > 0;
        const std::string marker = shared && g_scope.written ? std::string() : markerPath();
        if (!marker.empty())
            writeMarker(marker);
        g_scope.written = g_scope.written || shared;
        std::string result;
        try {
            result = core::package::isCompressedResource(data) ? Decompress(data, length) : data;
        } catch (...) {
            g_scope.failed = true;  // the scope then leaves the marker in place
            throw;
        }
        if (!shared)
            std::remove(marker.c_str());
        return result;
    });
}
