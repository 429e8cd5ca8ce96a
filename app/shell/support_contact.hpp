#pragma once
// Where users send error reports: the one place for the support contact.
namespace app::shell {
inline constexpr const char* kSupportEmail = "support@gladewick.org";
inline constexpr const char* kSupportWebPage = "https://gladewick.org/support";
inline constexpr const char* kSupportWebHost = "gladewick.org";
} // namespace app::shell
