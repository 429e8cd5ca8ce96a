#pragma once
// The rows of the set list view: one per NPC (all real NPCs, or every
// assigned cell), in NpcCode order.
#include <cstdint>
#include <string>
#include <vector>

#include "app/manage/npc_set.hpp"

namespace app::manage {

struct SetListRow {
    std::int32_t npcCode = 0;
    std::string npcName;   // empty for a cell of no NPC
    std::string fileName;  // the set's entry, or empty
};

/// assignedOnly = false: every cell with an NPC name; true: every non-empty
/// cell of the set, named or not.
std::vector<SetListRow> setListRows(const NpcSetTable& set, bool assignedOnly);

/// The NpcCode of an edition and slot.
inline std::int32_t npcCodeOf(int edition, int slot) { return edition * 100 + slot; }

} // namespace app::manage
