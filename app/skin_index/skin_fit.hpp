#pragma once
// Whether a skin suits an NPC: the rules "Select" and the save-time check
// apply, decided once from the skin's properties so that the skin lists
// (window and console) can never call a skin fitting that the builder then
// refuses. The words say why a skin does not fit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PropertySet;

namespace app::skin_index {

/// Whether an NPC of npcAge (4 teen, 8 adult, 16 elder) may wear a skin of
/// this "age" value: the NPC's bit is set in the value taken as a byte. A
/// value that is no whole number from 0 to 255 fits no NPC.
bool ageFits(double age, std::int32_t npcAge);
/// Whether a skin of this "gender" value is for an NPC of npcGender (1, 2).
bool genderFits(double gender, std::int32_t npcGender);

/// One "age" or "gender" property, in the property set's order.
struct TraitValue {
    enum Kind : char { Age = 'a', Gender = 'g' };
    Kind kind;
    double value;
    bool operator==(const TraitValue&) const = default;
};

/// What a fit is decided by.
struct SkinTraits {
    /// The last value of each, as the detail boxes show them; nullopt where
    /// the skin has none.
    std::optional<double> outfit;
    std::optional<double> age;
    std::optional<double> gender;
    /// Some "outfit" is 8 (full body), which is all "Select" asks of it.
    bool fullBody = false;
    /// Every "age" and "gender" in order: the save checks each in turn.
    std::vector<TraitValue> checks;
};

/// Adds one property to traits, in the set's order; properties that decide
/// no fit are ignored. A value already among the checks adds nothing to
/// them (the save would have stopped at the first), so a set repeating one
/// property a million times keeps one check.
void noteTrait(SkinTraits& traits, const std::string& name, double number);
/// The traits of a property set's properties.
SkinTraits traitsOf(const PropertySet& set);

/// Why "Select" refuses the skin, whatever the NPC.
enum class SelectRefusal { None, NotFullBody, NotAdult };
SelectRefusal selectRefusal(const SkinTraits& skin);

/// The first "age" or "gender" the save-time check refuses for the NPC, or
/// nullopt when the save would pass. A skin without them passes.
std::optional<TraitValue> saveRefusal(const SkinTraits& skin, std::int32_t npcCode);

/// Why the skin does not fit the NPC, or "" exactly when "Select" would
/// accept it and the save-time check would pass: "not a full body skin",
/// "no age given", then the age or gender the builder stops at ("for
/// children", "for male Sims").
std::string fitProblem(const SkinTraits& skin, std::int32_t npcCode);

} // namespace app::skin_index
