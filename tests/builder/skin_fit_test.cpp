#include "app/builder/skin_fit.hpp"

#include <gtest/gtest.h>

#include "core/catalogue/npc_table.hpp"

namespace {

using app::builder::fitProblem;
using app::builder::SkinTraits;

TEST(SkinFit, ReasonsFollowTheBuildersChecksInOrder)
{
    core::catalogue::loadCatalogue();
    constexpr std::int32_t kFemaleMaid = 0, kMaleClerk = 23, kNanny = 27;
    struct Case {
        SkinTraits skin;
        std::int32_t npc;
        const char* reason;
    };
    const Case cases[] = {
        {{8, 72, 1}, kFemaleMaid, ""},
        {{8, std::nullopt, std::nullopt}, kFemaleMaid, ""},  // no age or gender: passes as at save time
        {{8, 8.2, 1}, kFemaleMaid, ""},                      // read as the whole number, as at save time
        {{4, 8, 1}, kFemaleMaid, "not a full body skin"},
        {{std::nullopt, 8, 1}, kFemaleMaid, "not a full body skin"},
        {{4, 2, 2}, kFemaleMaid, "not a full body skin"},  // the first failing check names it
        {{8, 2, 1}, kFemaleMaid, "for children"},
        {{8, 3, 1}, kFemaleMaid, "for toddlers and children"},
        {{8, 4 + 16 + 32, 1}, kFemaleMaid, "for teens, elders and babies"},
        {{8, 72, 1}, kNanny, "for adults and young adults"},
        {{8, 128, 1}, kNanny, "not for elders"},
        {{8, 300, 1}, kFemaleMaid, "not for adults"},
        {{8, 8, 2}, kFemaleMaid, "for male Sims"},
        {{8, 4, 1}, kMaleClerk, "for female Sims"},
        {{8, 4, 3}, kMaleClerk, "not for male Sims"},
        {{8, 4, 3}, 20, "not for female Sims"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitProblem(c.skin, c.npc), c.reason)
            << c.npc << " outfit " << c.skin.outfit.value_or(-1) << " age " << c.skin.age.value_or(-1);
}

} // namespace
