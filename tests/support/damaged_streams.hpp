#pragma once
// Damaged forms of a sound compressed resource, as downloads come damaged:
// a declared size that does not match what the stream produces, a stream
// cut inside a copy command, and a copy that reaches before the start.
#include <string>
#include <vector>

namespace test_support {

struct DamagedStreamCase {
    const char* name;
    std::string stored;
    /// The first 256 expanded bytes come out before the damage is met.
    bool headReads;
};

/// The damaged forms of stored, a sound compressed resource that expands to
/// at least 2,000 bytes and holds copy commands of two or more bytes, one of
/// them starting between 256 bytes and what its kind can reach back.
std::vector<DamagedStreamCase> damagedStreams(const std::string& stored);

} // namespace test_support
