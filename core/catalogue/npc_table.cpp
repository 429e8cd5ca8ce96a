/*
 * Fills three global tables from kNpcFacts: a names grid indexed [code / 100][code % 100], and
 * mesh and material id vectors indexed by code + 1. loadCatalogue performs all three loads once
 * per process, and code that reads these globals calls it first. npcCell maps a code to its grid
 * cell and rejects codes outside the grid.
 */
#include "npc_table.hpp"

#include "core/catalogue/npc_data.hpp"
#include "platform/error_trap.hpp"

std::array<std::array<std::string, kSlotCount>, kEditionCount> gstrNPCnames;
std::vector<NpcResourceIDs> gudtMeshIDs;
std::vector<NpcResourceIDs> gudtTXMTIDs;

namespace {
constexpr const char* kModule = "modGladewick";

// Grows the table record by record, as each code needs it, so positions that
// no NPC claims stay empty records.
template <class Pick>
void fillIdTable(std::vector<NpcResourceIDs>& table, Pick pick)
{
    table.clear();
    for (const auto& npc : core::catalogue::kNpcFacts) {
        const auto [instance, resource] = pick(npc);
        // An NPC with an empty instance id gets no record, so it only ever sits in a default empty
        // position.
        if (*instance == '\0')
            continue;
        // Resizing to code + 2 puts the record at index code + 1. Example: code 206 makes size 208
        // and writes index 207. Skipped codes stay as empty records, and index 0 is always empty.
        // Ascending table order keeps resize from ever shrinking the vector.
        table.resize(static_cast<std::size_t>(npc.code) + 2);
        table.back() = {core::catalogue::kNpcGroupID, instance, resource};
    }
}
} // namespace

void gsLoadMeshIDs()
{
    platform::guardedVoid(kModule, "gsLoadMeshIDs", [] {
        glngErrLocation = 1000;
        fillIdTable(gudtMeshIDs, [](const core::catalogue::NpcFacts& npc) {
            return std::pair{npc.meshInstance, npc.meshResource};
        });
    });
}

void gsLoadTXMTIDs()
{
    platform::guardedVoid(kModule, "gsLoadTXMTIDs", [] {
        glngErrLocation = 1000;
        fillIdTable(gudtTXMTIDs, [](const core::catalogue::NpcFacts& npc) {
            return std::pair{npc.txmtInstance, npc.txmtResource};
        });
    });
}

void gsLoadNPCnames()
{
    platform::guardedVoid(kModule, "gsLoadNPCnames", [] {
        glngErrLocation = 1000;
        for (auto& edition : gstrNPCnames)
            edition.fill(std::string());
        for (const auto& npc : core::catalogue::kNpcFacts)
            gstrNPCnames.at(static_cast<std::size_t>(npc.code / 100)).at(static_cast<std::size_t>(npc.code % 100)) =
                npc.name;
    });
}

std::int32_t gflngGetNPCage(std::int32_t npcCode)
{
    const auto* npc = core::catalogue::findNpc(npcCode);
    return npc ? npc->age : 0;
}

std::int32_t gflngGetNPCgender(std::int32_t npcCode)
{
    const auto* npc = core::catalogue::findNpc(npcCode);
    return npc ? npc->gender : 0;
}

namespace core::catalogue {

void loadCatalogue()
{
    // The flag is set only after all three loads have returned. If one of them throws out of this
    // function, the next call retries the loading.
    static bool loaded = false;
    if (loaded)
        return;
    gsLoadMeshIDs();
    gsLoadTXMTIDs();
    gsLoadNPCnames();
    loaded = true;
}

std::string npcName(std::int32_t npcCode)
{
    const auto* npc = findNpc(npcCode);
    return npc ? npc->name : std::string();
}

NpcCell npcCell(std::int32_t npcCode)
{
    std::int32_t edition = npcCode / 100;
    // Integer division truncates toward zero, so negative codes not divisible by 100 step down one
    // edition. Example: -1 gives edition -1, slot 99, and throws. 250 gives edition 2, slot 50,
    // which is accepted because there are 51 slots.
    if (npcCode < 0 && npcCode % 100 != 0)
        --edition;
    const std::int32_t slot = npcCode - 100 * edition;
    if (edition < 0 || edition >= kEditionCount || slot < 0 || slot >= kSlotCount)
        platform::throwRunError(platform::kSubscriptOutOfRange, "Subscript out of range");
    return NpcCell{edition, slot};
}

const std::vector<std::int32_t>& allNpcCodes()
{
    // The list is built once on first use in table order, which is already ascending.
    static const std::vector<std::int32_t> codes = [] {
        std::vector<std::int32_t> all;
        for (const auto& npc : kNpcFacts)
            all.push_back(npc.code);
        return all;
    }();
    return codes;
}

} // namespace core::catalogue
