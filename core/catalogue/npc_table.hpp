#pragma once
// The 49 replaceable NPCs: names, ages, genders, mesh and material ids.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct NpcResourceIDs {
    std::string GroupID;
    std::string InstanceID;
    std::string ResourceID;
};

inline constexpr int kEditionCount = 6;
inline constexpr int kSlotCount = 51;

/// Names by [edition][slot]; empty where no NPC.
extern std::array<std::array<std::string, kSlotCount>, kEditionCount> gstrNPCnames;
/// Position NpcCode + 1 holds the NPC's record (0..207).
extern std::vector<NpcResourceIDs> gudtMeshIDs;
extern std::vector<NpcResourceIDs> gudtTXMTIDs;

void gsLoadMeshIDs();
void gsLoadTXMTIDs();
void gsLoadNPCnames();
std::int32_t gflngGetNPCage(std::int32_t npcCode);
std::int32_t gflngGetNPCgender(std::int32_t npcCode);

namespace core::catalogue {
/// Loads all three tables (idempotent).
void loadCatalogue();
/// The display name of an NPC code, or empty text outside the table.
std::string npcName(std::int32_t npcCode);
/// All 49 valid codes in ascending order.
const std::vector<std::int32_t>& allNpcCodes();

/// Where an NPC code sits in the 6 x 51 tables.
struct NpcCell {
    int edition = 0;
    int slot = 0;
};
/// Edition = code / 100 rounded down (so -1 is edition -1, slot 99), slot =
/// the rest; throws RunError "Subscript out of range" outside the tables.
NpcCell npcCell(std::int32_t npcCode);
}
