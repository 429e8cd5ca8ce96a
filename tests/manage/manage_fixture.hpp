#pragma once
// A program folder with the NPCs' storage folders and a user folder with
// SavedSims, made in code, for the manage and set tests; stored replacement
// packages are built by the builder's own assembly.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"
#include "tests/support/trap_recorder.hpp"

namespace manage_test {

class ManageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds a replacement package for the NPC and stores it under name;
    /// returns its path.
    std::string storePackage(std::int32_t npcCode, const std::string& name,
                             const std::string& skin = "Skin.package") const;
    std::string installed(std::int32_t npcCode) const;
    std::string savedSims() const { return dir.file("data/SavedSims"); }
    /// The names in SavedSims, sorted (hidden ones included).
    std::vector<std::string> savedSimsNames() const;
    /// The bytes of a replacement package for the NPC.
    std::string packageBytes(std::int32_t npcCode, const std::string& name, const std::string& skin,
                             int records = 1) const;

    test_support::TempDir dir;
    test_support::TrapRecorder trap;
};

} // namespace manage_test
