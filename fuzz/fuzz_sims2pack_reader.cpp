// Feeds arbitrary bytes to the .sims2pack reader: it may refuse them, but a
// file it lists as readable must lie whole inside the container.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/intake/sims2pack_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const app::intake::MemoryRandomAccess source(bytes);
        for (const auto& entry : app::intake::readSims2PackList(source)) {
            if (!entry.problem.empty())
                continue;
            if (entry.offset > size || entry.length > size - entry.offset)
                std::abort();
            char first[4];
            source.readAt(entry.offset, first);
        }
    } catch (const app::intake::IntakeError&) {
    }
    return 0;
}
