/*
 * Walks every edition and slot in order, so the rows come out sorted by NpcCode (edition × 100 +
 * slot). A cell is kept for its NPC name, or, when assignedOnly is set, for the set's entry in it.
 */
#include "app/manage/set_list_rows.hpp"

namespace app::manage {

std::vector<SetListRow> setListRows(const NpcSetTable& set, bool assignedOnly)
{
    core::catalogue::loadCatalogue();
    std::vector<SetListRow> rows;
    for (int edition = 0; edition < kEditionCount; ++edition) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const std::string& name = gstrNPCnames[static_cast<std::size_t>(edition)][static_cast<std::size_t>(slot)];
            const std::string& entry = set.cell(edition, slot);
            // With assignedOnly true, an unnamed cell holding an entry is kept and a named but
            // empty cell is dropped.
            if (assignedOnly ? !entry.empty() : !name.empty())
                rows.push_back({npcCodeOf(edition, slot), name, entry});
        }
    }
    return rows;
}

} // namespace app::manage
