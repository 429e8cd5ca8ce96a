#pragma once
// What the builder says about the chosen skin and the chosen NPC, and which
// NPC of the strip it picks for a skin handed over from outside that does
// not fit the one chosen.
#include <cstdint>
#include <optional>
#include <string>

#include "app/skin_index/skin_fit.hpp"

namespace app::builder {

/// The first slot (0 .. npcCount - 1) of edition whose NPC the skin fits.
std::optional<int> firstFittingSlot(const app::skin_index::SkinTraits& skin, int edition, int npcCount);

/// Whether the skin fits any NPC of the edition.
inline bool fitsAnyOf(const app::skin_index::SkinTraits& skin, int edition, int npcCount)
{
    return firstFittingSlot(skin, edition, npcCount).has_value();
}

/// The builder's line about the fit: that the skin fits npcName; or that it
/// does not and why, and that Save will refuse it; or, when it fits no NPC
/// of the edition (editionName), that it fits none of them.
std::string fitLine(const app::skin_index::SkinTraits& skin, std::int32_t npcCode, const std::string& npcName, int npcCount,
                    const std::string& editionName);

} // namespace app::builder
