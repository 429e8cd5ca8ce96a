#pragma once
// Per-NPC storage folder, installed file name, notes, and file deletion.
#include <cstdint>
#include <string>

std::string gfstrGetSavePath(std::int32_t npcCode);
std::string gfstrGetFilename(std::int32_t npcCode);
void gsMakeSavePaths();
bool gfblnHasInfo(std::int32_t npcCode);
std::string gfstrReplaceInfo(std::int32_t npcCode);
void gsKillFile(const std::string& path);
