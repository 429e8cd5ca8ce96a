#pragma once
// Which edition of The Sims 2 a Wine prefix holds (disc release, Ultimate
// Collection, Legacy Collection) and where its folders are.
#include <string>
#include <vector>

#include "platform/wine_prefix.hpp"
#include "platform/wine_prefix_search.hpp"

namespace platform {

/// The folder values one prefix gives; "ERROR" where not found. Install
/// folders end with "/".
struct GameInstall {
    std::string prefix;   // empty when no prefix was found at all
    std::string source;
    std::string edition;  // "Disc", "Ultimate Collection", "Legacy Collection", or "none"
    bool recorded = false;  // the registry names the game
    std::string sims2 = "ERROR";
    std::string university = "ERROR";
    std::string nightlife = "ERROR";
    std::string documents = "ERROR";
    std::string data = "ERROR";
};

GameInstall examinePrefix(const PrefixCandidate& candidate, const WinePrefix& prefix);

/// Every candidate prefix examined, in search order.
std::vector<GameInstall> examineAllPrefixes();

/// The prefix to use: the first whose base game is found, else the first
/// that records the game, else the first prefix there is. Makes it active.
GameInstall chooseGameInstall();

/// The user's Sims 2 folder below documents: EA Games/<displayName> when
/// that exists, then the six language names, then the first entry of
/// "EA Games" whose name holds "Sims 2" (or "Sims™ 2"); "ERROR" if none.
std::string findDataPath(const std::string& documents, const std::string& displayName);

} // namespace platform
