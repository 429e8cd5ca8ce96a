/*
 * Tests how a skin's properties decide whether it fits an NPC. traitsOf reads the skin's uint
 * properties into traits: the last age and outfit for display, a fullBody flag, and the age and
 * gender checks in the order they appear. fitProblem turns those traits and an NPC code into an
 * empty string or a reason, and selectRefusal gives the refusal that Select would make. The
 * catalogue is loaded first, so the NPCs' own ages and genders are available.
 */
#include "app/skin_index/skin_fit.hpp"

#include <gtest/gtest.h>

#include "core/catalogue/npc_table.hpp"
#include "core/resources/property_set.hpp"

namespace {

using app::skin_index::fitProblem;
using app::skin_index::SelectRefusal;
using app::skin_index::traitsOf;

// Builds a property set of "uint" properties with the given numbers, keeping PropertyCount equal
// to the number of properties.
PropertySet properties(std::initializer_list<std::pair<const char*, double>> list)
{
    PropertySet set;
    for (const auto& [name, value] : list)
        set.Properties.push_back({"uint", name, "", value});
    set.PropertyCount = static_cast<std::int32_t>(set.Properties.size());
    return set;
}

// Every case is decided from the properties in their order, as "Select"
// and the save-time check read them: "fits" is never more generous.
TEST(SkinFit, ReasonsFollowTheBuildersChecksInOrder)
{
    core::catalogue::loadCatalogue();
    constexpr std::int32_t kFemaleMaid = 0, kMaleClerk = 23, kNanny = 27;
    struct Case {
        PropertySet skin;
        std::int32_t npc;
        const char* reason;
    };
    // Each case pairs a skin with an NPC code and the reason expected, where "" means the skin
    // fits; an age of 8.2 is read as 8.
    const Case cases[] = {
        {properties({{"outfit", 8}, {"age", 72}, {"gender", 1}}), kFemaleMaid, ""},
        {properties({{"outfit", 8}, {"age", 8}}), kFemaleMaid, ""},  // no gender: passes as at save time
        {properties({{"outfit", 8}, {"gender", 1}}), kFemaleMaid, "no age given"},  // Select refuses it
        {properties({{"outfit", 8}, {"age", 8.2}, {"gender", 1}}), kFemaleMaid, ""},  // the whole number
        {properties({{"outfit", 4}, {"age", 8}, {"gender", 1}}), kFemaleMaid, "not a full body skin"},
        {properties({{"age", 8}, {"gender", 1}}), kFemaleMaid, "not a full body skin"},
        {properties({{"outfit", 8}, {"outfit", 4}, {"age", 8}}), kFemaleMaid, ""},  // any outfit 8 will do
        {properties({{"outfit", 4}, {"age", 2}, {"gender", 2}}), kFemaleMaid, "not a full body skin"},
        {properties({{"outfit", 8}, {"age", 2}, {"gender", 1}}), kFemaleMaid, "for children"},
        {properties({{"outfit", 8}, {"age", 3}, {"gender", 1}}), kFemaleMaid, "for toddlers and children"},
        {properties({{"outfit", 8}, {"age", 4 + 16 + 32}, {"gender", 1}}), kFemaleMaid,
         "for teens, elders and babies"},
        {properties({{"outfit", 8}, {"age", 72}, {"gender", 1}}), kNanny, "for adults and young adults"},
        {properties({{"outfit", 8}, {"age", 128}, {"gender", 1}}), kNanny, "not for elders"},
        {properties({{"outfit", 8}, {"age", 300}, {"gender", 1}}), kFemaleMaid, "not for adults"},
        {properties({{"outfit", 8}, {"age", 8}, {"gender", 2}}), kFemaleMaid, "for male Sims"},
        {properties({{"outfit", 8}, {"age", 4}, {"gender", 1}}), kMaleClerk, "for female Sims"},
        {properties({{"outfit", 8}, {"age", 4}, {"gender", 3}}), kMaleClerk, "not for male Sims"},
        {properties({{"outfit", 8}, {"age", 4}, {"gender", 3}}), 20, "not for female Sims"},
        // Several ages: Select takes the last, the save stops at the first
        // that fails, so either may refuse the skin.
        {properties({{"outfit", 8}, {"age", 2}, {"age", 8}}), kFemaleMaid, "for children"},
        {properties({{"outfit", 8}, {"age", 8}, {"age", 2}}), kFemaleMaid, "for children"},
        {properties({{"outfit", 8}, {"age", 8}, {"age", 16}}), kFemaleMaid, "for elders"},
        // The save meets the gender before the later age.
        {properties({{"outfit", 8}, {"age", 8}, {"gender", 2}, {"age", 16}}), kFemaleMaid, "for male Sims"},
        {properties({{"outfit", 8}, {"age", 16}, {"gender", 2}, {"age", 8}}), kFemaleMaid, "for elders"},
    };
    // A failure prints the NPC code and the skin's properties in their order.
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& property : c.skin.Properties)
            shown += property.Name + "=" + std::to_string(property.Number) + " ";
        EXPECT_EQ(app::skin_index::fitProblem(app::skin_index::traitsOf(c.skin), c.npc), c.reason) << c.npc << ": " << shown;
    }
}

TEST(SkinFit, TraitsKeepTheLastValueForShowingAndEveryCheckInOrder)
{
    // The last age (8) and the last outfit (4) are kept for display, yet fullBody holds because an
    // outfit 8 came first.
    const auto traits = app::skin_index::traitsOf(properties({{"age", 2}, {"outfit", 8}, {"gender", 1}, {"age", 8}, {"outfit", 4}}));
    EXPECT_EQ(traits.age, 8.0);
    EXPECT_EQ(traits.outfit, 4.0);
    EXPECT_TRUE(traits.fullBody);
    using app::skin_index::TraitValue;
    // Only the age and gender values go into checks, in the order they appear; outfits are not
    // among them.
    EXPECT_EQ(traits.checks, (std::vector<app::skin_index::TraitValue>{{app::skin_index::TraitValue::Age, 2}, {app::skin_index::TraitValue::Gender, 1}, {app::skin_index::TraitValue::Age, 8}}));
    // A skin with outfit 8 but no age is refused by Select as not adult.
    EXPECT_EQ(app::skin_index::selectRefusal(app::skin_index::traitsOf(properties({{"outfit", 8}}))), app::skin_index::SelectRefusal::NotAdult);
}

} // namespace
