#pragma once
// The figures of the 49 NPCs, in slot order per edition.
#include <vector>

#include "figure.hpp"

namespace pictures {
/// Edition 0 (30 looks), 1 (12) or 2 (7).
std::vector<Look> npcLooks(int edition);
}
