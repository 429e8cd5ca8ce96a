#pragma once
// A small game and user folder made in code for the builder's tests: the
// program folder, the data folder with Downloads and SavedSims, the nine game
// packages (empty unless a test installs a mesh chain), a message service that
// records every box and answers questions from a script, and an error trap
// that records instead of ending the run.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/package/package.hpp"
#include "core/resources/resource_writers.hpp"
#include "platform/message_service.hpp"
#include "tests/support/package_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace builder_test {

class RecordingMessages final : public platform::MessageService {
public:
    std::vector<std::string> shown;         // "TITLE: TEXT"
    std::vector<platform::MessageIcon> icons;
    std::deque<platform::Answer> answers;   // for askYesNo, in order; then No
    std::vector<std::string> details;       // of the messages that carry one
    void message(const std::string& title, const std::string& text, platform::MessageIcon icon) override;
    void messageWithDetails(const std::string& title, const std::string& text, const std::string& detail,
                            platform::MessageIcon icon) override;
    platform::Answer askYesNo(const std::string& title, const std::string& text) override;
};

/// The shape every fixture skin names, and the chain it resolves through.
struct MeshChain {
    ResourceKey shape;
    std::string nodeName = "afBodyMaid_cres";
    ResourceKey node;
    ResourceKey meshData;
    std::string meshName = "afBodyMaid";
};
MeshChain defaultChain();

/// Which pieces a skin package has.
struct SkinSpec {
    bool skinDefinition = true;
    bool shapeReference = true;
    ResourceKey shape = defaultChain().shape;
    struct Texture {
        std::string name;
        std::int32_t format = 5;
        std::int32_t version = 9;  // the texture block's; the game's is 9
    };
    std::vector<Texture> textures{{"maid_skin_txtr", 5}};
    int materials = 1;
    std::string materialBody = "TXMT body of the skin";
    std::vector<core::resources::PropertySpec> properties = adultFemaleFullBody();
    bool notSkinResource = false;  // a resource of type 8C1580B5

    static std::vector<core::resources::PropertySpec> adultFemaleFullBody();
};
/// The bytes of a skin package.
std::string skinPackage(const SkinSpec& recipe);
/// A package holding only the shape and one mesh data resource per body.
std::string customMeshPackage(const ResourceKey& shape, const std::vector<std::string>& meshBodies,
                              bool compressed = false);
/// A uint32 property.
core::resources::PropertySpec number(const std::string& name, std::uint32_t value);

/// The links of a game mesh chain that a test may leave out.
struct ChainParts {
    bool shape = true, nameMap = true, nameEntry = true, node = true, nodeLink = true, mesh = true;
};

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Puts the chain into one edition's three game packages (0 base, 1
    /// University, 2 Nightlife). Parts can be left out to break the chain.
    void installChain(int edition, const MeshChain& chain, ChainParts parts);
    void installChain(int edition) { installChain(edition, defaultChain(), ChainParts{}); }

    /// Writes a file (folders made) and returns its path.
    std::string put(const std::string& path, const std::string& bytes);
    std::string downloads() const { return dataPath + "/Downloads"; }

    test_support::TempDir dir;
    std::string programPath;
    std::string dataPath;
    RecordingMessages messages;
    std::vector<std::string> traps;  // "procedure: description"
};

} // namespace builder_test
