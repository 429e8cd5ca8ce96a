// Feeds arbitrary bytes to the RefPack decoder, with and without a valid
// signature in front; it may only return or throw RunError.
#include <cstdint>
#include <string>

#include "platform/error_trap.hpp"
#include "platform/support_library.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    for (const std::string& input : {raw, std::string("\0\0\0\0\x10\xFB", 6) + raw}) {
        try {
            Decompress(input, static_cast<std::int32_t>(input.size()));
        } catch (const platform::RunError&) {
        }
    }
    return 0;
}
