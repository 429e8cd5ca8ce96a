#pragma once
// The demo game: a complete Wine prefix with the registry entries of The
// Sims 2, University and Nightlife, small game mesh packages whose shapes,
// name maps, geometric nodes and mesh data form real chains, and a user
// folder whose Downloads hold demo skins. Newcomers run the program on it;
// the integration tests use the same generator and read the description it
// returns instead of hard-coding paths.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/resources/scenegraph.hpp"

namespace demo {

/// Where a mesh lives: the base game or one of the two expansions (the
/// NpcCode edition numbers).
enum class Edition { Base = 0, University = 1, Nightlife = 2 };

/// One game mesh chain: SHPE (Sims05) -> NMAP entry and GMND (Sims04) ->
/// GMDC (Sims03). Keys are in stored form.
struct DemoMesh {
    Edition edition = Edition::Base;
    std::int32_t npcCode = -1;  // whose mesh the GMDC is keyed as; -1 for none
    std::string meshName;       // the name inside the GMDC body
    std::string nodeName;       // the shape's first item, as the shape spells it
    ResourceKey shape;
    ResourceKey node;
    ResourceKey meshData;
};

/// One demo skin package in Downloads (or below it).
struct DemoSkin {
    std::string key;             // "female-maid", for --print-skin
    std::string path;            // the skin package, full native path
    std::int32_t npcCode = -1;   // the NPC it was drawn for
    std::int32_t age = 0;        // the "age" property
    std::int32_t gender = 0;     // the "gender" property
    std::int32_t outfit = 0;     // the "outfit" property: 8 full body, 4 upper body
    bool xmlProperties = false;  // property set stored as XML text
    bool compressed = false;     // its resources are stored compressed
    std::int32_t textureFormat = 0;  // 5 DXT3 or 1 raw 32-bit
    std::string textureName;     // the texture's resource name
    bool pickable = false;       // the skin picker accepts it (full body, not a child)
    ResourceKey shape;           // the shape its SKIN definition names
    std::string meshPackage;     // package holding the mesh data it resolves to
    std::string meshType;        // "Maxis Mesh - Sims 2 ..." or "User Made Custom Mesh"
    std::string meshName;        // the mesh name that resolution shows
};

struct DemoEnvironment {
    std::string prefix;          // the folder given, made absolute
    std::string systemReg;       // prefix/system.reg
    std::string userReg;         // prefix/user.reg
    std::string driveC;          // prefix/drive_c
    /// Install folders as native paths below drive_c, ending with "/".
    std::string sims2Path;
    std::string universityPath;
    std::string nightlifePath;
    /// The same folders as the registry names them ("C:\...\").
    std::string sims2WindowsPath;
    std::string universityWindowsPath;
    std::string nightlifeWindowsPath;
    std::string documentsPath;   // drive_c/users/<user>/Documents
    std::string documentsWindowsPath;  // "C:\users\<user>\Documents"
    std::string dataPath;        // documentsPath + "/EA Games/The Sims 2"
    std::string downloadsPath;   // dataPath + "/Downloads"
    std::vector<DemoMesh> meshes;
    std::vector<DemoSkin> skins;
    std::string customMeshPackage;  // the pure mesh package beside its skin
    std::string overridePackage;    // another tool's replacement of an NPC mesh
    std::int32_t overrideNpcCode = -1;

    /// The skin with this key, or nullptr.
    const DemoSkin* skin(const std::string& key) const;
};

struct DemoOptions {
    std::string user = "player";  // Wine's user folder name
    bool win64 = true;            // 64-bit prefix: keys under Wow6432Node
};

/// Why dir cannot take the demo game (it holds files the generator did not
/// write, or is not a folder), or nothing when it can.
std::optional<std::string> demoFolderProblem(const std::string& dir);

/// Writes the prefix into dir, replacing what an earlier run wrote there and
/// touching nothing outside dir. Throws platform::RunError when dir is
/// refused (see demoFolderProblem) or a file cannot be written.
DemoEnvironment writeDemoEnvironment(const std::string& dir, const DemoOptions& options = {});

/// The description writeDemoEnvironment(dir, options) returns, without
/// writing anything.
DemoEnvironment describeDemoEnvironment(const std::string& dir, const DemoOptions& options = {});

/// Whether dir holds a demo game written earlier.
bool isDemoEnvironment(const std::string& dir);

/// Points the game-folder globals at the demo game's folders, as finding the
/// game in its Wine prefix would.
void useDemoGameFolders(const DemoEnvironment& game);

} // namespace demo
