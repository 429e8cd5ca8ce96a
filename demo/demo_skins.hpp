#pragma once
// The demo skins in the user's Downloads folder, the custom mesh package
// beside one of them, and another tool's replacement of an NPC mesh.
#include <string>
#include <vector>

#include "demo/demo_environment.hpp"
#include "demo/uniform_picture.hpp"

namespace demo {

/// Fills the environment's skins, customMeshPackage, overridePackage and
/// overrideNpcCode from its folders and meshes; with writeFiles also writes
/// the packages below its Downloads folder.
void addDemoSkins(DemoEnvironment& environment, bool writeFiles);

/// The full-size picture drawn into the texture of the skin with this key
/// (empty for an unknown key), for checking what a preview shows.
Picture skinPicture(const std::string& key);

/// The material definition (TXMT) body of a skin whose base texture is
/// textureName.
std::string materialDefinition(const std::string& materialName, const std::string& textureName);

} // namespace demo
