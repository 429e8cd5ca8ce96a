#pragma once
// The readers' few messages about resource versions they do not read.
#include <string>

#include "platform/message_service.hpp"

namespace core::resources {
inline constexpr const char* kMessageTitle = "Gladewick";

inline void showFormatMessage(const std::string& text)
{
    platform::messages().message(kMessageTitle, text, platform::MessageIcon::None);
}
} // namespace core::resources
