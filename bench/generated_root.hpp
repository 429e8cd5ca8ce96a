#pragma once
// The folder a benchmark writes its generated files into, for the
// benchmarks whose fixtures are whole games and packages on disk.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/error_trap.hpp"

namespace bench {

/// A new folder from pattern (ending in XXXXXX). Any failure the error trap
/// sees from then on ends the run, since the figures would mean nothing.
inline std::string makeGeneratedRoot(const char* pattern)
{
    std::string name = pattern;
    const std::string root = ::mkdtemp(name.data());
    platform::setErrorTrapHandler([] {
        std::fprintf(stderr, "unexpected failure: %s %s\n", gstrErrDescription.c_str(), gstrErrData.c_str());
        std::abort();
    });
    return root;
}

/// Removes root, unless GLADEWICK_BENCH_KEEP keeps it for runs by hand.
inline void removeGeneratedRoot(const std::string& root)
{
    if (std::getenv("GLADEWICK_BENCH_KEEP"))
        std::fprintf(stderr, "generated files kept in %s\n", root.c_str());
    else
        std::filesystem::remove_all(root);
}

} // namespace bench
