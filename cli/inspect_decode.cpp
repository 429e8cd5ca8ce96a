/*
 * Answers every decode request with no result, whatever type and body it is given.
 */
#include "inspect_decode.hpp"

namespace cli {
std::optional<nlohmann::json> decodeResource(const std::string&, const std::string&)
{
    return std::nullopt;
}
}
