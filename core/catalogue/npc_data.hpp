#pragma once
// The fixed facts of the 49 replaceable NPCs, in code order. Shared by the
// table loaders and the path and note procedures of this folder.
#include <array>
#include <cstdint>
#include <optional>

namespace core::catalogue {

struct NpcFacts {
    std::int32_t code;
    const char* name;
    std::int32_t age;     // 4 teen, 8 adult, 16 elder
    std::int32_t gender;  // 1 female, 2 male
    const char* meshInstance;  // empty: drawn with a partner's mesh
    const char* meshResource;
    const char* txmtInstance;
    const char* txmtResource;
};

inline constexpr const char* kNpcGroupID = "1C0532FA";
inline constexpr std::size_t kNpcCount = 49;

extern const std::array<NpcFacts, kNpcCount> kNpcFacts;

/// The facts of a code, or nothing outside the table.
const NpcFacts* findNpc(std::int32_t npcCode);

} // namespace core::catalogue
