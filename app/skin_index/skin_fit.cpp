/*
 * Decides whether a skin suits an NPC from its "outfit", "age" and "gender" properties. noteTrait
 * folds each property into SkinTraits, and traitsOf runs it over a whole set. selectRefusal
 * applies the rules that hold for any NPC. saveRefusal walks the recorded checks in order against
 * the NPC's age bit and gender. fitProblem runs these two in turn and turns the first refusal into
 * words through ageProblem and genderProblem.
 */
#include "app/skin_index/skin_fit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/catalogue/npc_table.hpp"
#include "core/resources/property_set.hpp"

namespace app::skin_index {

namespace {

/// A property's number as a whole value, or nothing when it is no whole
/// number within [low, high] (such a value fits no NPC).
std::optional<long> wholeInRange(double value, long low, long high)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The value is rounded before the range test, so an "age" of 7.6 is taken as 8 and counts as
    // adult.
    const double rounded = std::nearbyint(value);
    if (rounded < low || rounded > high)
        return std::nullopt;
    return static_cast<long>(rounded);
}

/// The age bits of the game's coding, with the words for their Sims.
struct AgeWord {
    long bit;
    const char* sims;
};
// Each age is its own bit, so one value can name several ages: 24 is 8 | 16, read as "for adults
// and elders".
constexpr AgeWord kAgeWords[] = {{1, "toddlers"}, {2, "children"}, {4, "teens"},      {8, "adults"},
                                 {16, "elders"},  {32, "babies"},  {64, "young adults"}};

std::string joinedWords(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t k = 0; k < words.size(); ++k) {
        // The last pair is joined by " and ", the rest by commas: {"teens", "adults", "elders"}
        // gives "teens, adults and elders".
        if (k > 0)
            text += k + 1 == words.size() ? " and " : ", ";
        text += words[k];
    }
    return text;
}

std::string ageProblem(double age, std::int32_t npcAge)
{
    std::vector<std::string> words;
    if (const auto value = wholeInRange(age, 0, 255))
        for (const AgeWord& word : kAgeWords)
            if (*value & word.bit)
                words.emplace_back(word.sims);
    // A value naming no age, such as 0, 128 or 300, leaves no words. The text then names the NPC's
    // own age instead, if npcAge is exactly one of the bits.
    if (!words.empty())
        return "for " + joinedWords(words);
    for (const AgeWord& word : kAgeWords)
        if (word.bit == npcAge)
            return std::string("not for ") + word.sims;
    return "not for this age";
}

std::string genderProblem(double gender, std::int32_t npcGender)
{
    const auto value = wholeInRange(gender, -32768, 32767);
    if (value == 1)
        return "for female Sims";
    if (value == 2)
        return "for male Sims";
    // Any other value, or one out of range, is described by the gender the NPC has and the skin is
    // not for.
    return npcGender == 1 ? "not for female Sims" : "not for male Sims";
}

} // namespace

bool ageFits(double age, std::int32_t npcAge)
{
    const auto value = wholeInRange(age, 0, 255);
    // For age 12 (4 | 8) and an adult NPC (8), 12 & 8 is 8, so the skin fits.
    return value && (*value & npcAge) != 0;
}

bool genderFits(double gender, std::int32_t npcGender)
{
    const auto value = wholeInRange(gender, -32768, 32767);
    return value && *value == npcGender;
}

void noteTrait(SkinTraits& traits, const std::string& name, double number)
{
    // Distinct checks past this many come only from a hostile set; they are
    // dropped so that its traits stay small in memory and in the index.
    constexpr std::size_t kMaxChecks = 64;
    const auto check = [&traits](TraitValue value) {
        // Values already present are not added again, and nothing is added past 64 checks. The
        // values are compared exactly, so 8 and 8.0 are one check.
        if (traits.checks.size() < kMaxChecks &&
            std::find(traits.checks.begin(), traits.checks.end(), value) == traits.checks.end())
            traits.checks.push_back(value);
    };
    if (name == "outfit") {
        traits.outfit = number;
        // fullBody stays true once any "outfit" is 8, even if a later one differs. outfit keeps
        // only the last value.
        traits.fullBody = traits.fullBody || number == 8;
    } else if (name == "age") {
        traits.age = number;
        check({TraitValue::Age, number});
    } else if (name == "gender") {
        traits.gender = number;
        check({TraitValue::Gender, number});
    }
}

SkinTraits traitsOf(const PropertySet& set)
{
    SkinTraits traits;
    for (const auto& property : set.Properties)
        noteTrait(traits, property.Name, property.Number);
    return traits;
}

SelectRefusal selectRefusal(const SkinTraits& skin)
{
    if (!skin.fullBody)
        return SelectRefusal::NotFullBody;
    // The last "age" decides; a skin without one is no adult skin.
    if (!skin.age || *skin.age == 1 || *skin.age == 2 || *skin.age == 32)
        return SelectRefusal::NotAdult;
    return SelectRefusal::None;
}

std::optional<TraitValue> saveRefusal(const SkinTraits& skin, std::int32_t npcCode)
{
    const std::int32_t npcAge = gflngGetNPCage(npcCode);
    const std::int32_t npcGender = gflngGetNPCgender(npcCode);
    // The first check that fails is returned, in the set's order, so the words name the value the
    // save stops at.
    for (const TraitValue& trait : skin.checks) {
        const bool fits =
            trait.kind == TraitValue::Age ? ageFits(trait.value, npcAge) : genderFits(trait.value, npcGender);
        if (!fits)
            return trait;
    }
    return std::nullopt;
}

std::string fitProblem(const SkinTraits& skin, std::int32_t npcCode)
{
    switch (selectRefusal(skin)) {
    case SelectRefusal::NotFullBody:
        return "not a full body skin";
    case SelectRefusal::NotAdult:
        // A skin refused as not adult is described by its own age value, or by "no age given" when
        // it has none.
        return skin.age ? ageProblem(*skin.age, gflngGetNPCage(npcCode)) : "no age given";
    case SelectRefusal::None:
        break;
    }
    const std::optional<TraitValue> refused = saveRefusal(skin, npcCode);
    if (!refused)
        return {};
    return refused->kind == TraitValue::Age ? ageProblem(refused->value, gflngGetNPCage(npcCode))
                                            : genderProblem(refused->value, gflngGetNPCgender(npcCode));
}

} // namespace app::skin_index
