/*
 * Judges a skin's fit through fitProblem, whose empty text means a fit. NPC codes are edition *
 * 100 + slot, so code 205 is edition 2, slot 5.
 */
#include "app/builder/builder_fit.hpp"

namespace app::builder {

std::optional<int> firstFittingSlot(const app::skin_index::SkinTraits& skin, int edition, int npcCount)
{
    // Slots are tried in order, so the lowest fitting slot wins; an npcCount of 0 or less gives
    // nullopt.
    for (int slot = 0; slot < npcCount; ++slot)
        if (app::skin_index::fitProblem(skin, edition * 100 + slot).empty())
            return slot;
    return std::nullopt;
}

std::string fitLine(const app::skin_index::SkinTraits& skin, std::int32_t npcCode, const std::string& npcName, int npcCount,
                    const std::string& editionName)
{
    const std::string problem = app::skin_index::fitProblem(skin, npcCode);
    if (problem.empty())
        return "The skin fits the " + npcName + ".";
    // npcCode / 100 recovers the edition: code 112 gives edition 1.
    if (!fitsAnyOf(skin, npcCode / 100, npcCount))
        return "The skin fits none of the NPCs of the " + editionName + " (" + problem + ").";
    return "The skin does not fit the " + npcName + " (" + problem + "): Save will refuse it for this NPC.";
}

} // namespace app::builder
