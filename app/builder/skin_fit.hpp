#pragma once
// Whether a skin suits an NPC, by the skin's "outfit", "age" and "gender"
// properties: the rules the builder applies when it saves, with the words
// the skin lists give for a skin that does not fit.
#include <cstdint>
#include <optional>
#include <string>

namespace app::builder {

/// Whether an NPC of npcAge (4 teen, 8 adult, 16 elder) may wear a skin of
/// this "age" value: the NPC's bit is set in the value taken as a byte. A
/// value that is no whole number from 0 to 255 fits no NPC.
bool ageFits(double age, std::int32_t npcAge);
/// Whether a skin of this "gender" value is for an NPC of npcGender (1, 2).
bool genderFits(double gender, std::int32_t npcGender);

/// The properties a fit is decided by; nullopt where the skin has none.
struct SkinTraits {
    std::optional<double> outfit;
    std::optional<double> age;
    std::optional<double> gender;
};

/// Why the skin does not fit the NPC, or "" when it does: "not a full body
/// skin", then the age ("for children", "for teens and adults"), then the
/// gender ("for male Sims"). A skin without "age" or "gender" passes those
/// tests, as it does when the builder saves.
std::string fitProblem(const SkinTraits& skin, std::int32_t npcCode);

} // namespace app::builder
