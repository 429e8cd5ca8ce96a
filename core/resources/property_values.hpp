#pragma once
// Data type codes of property sets and the replacement record (text form).
namespace core::resources {
inline constexpr const char* kTypeString = "0B8BEA18";
inline constexpr const char* kTypeBoolean = "CBA908E1";
inline constexpr const char* kTypeUint32 = "EB61E4F7";
} // namespace core::resources
