#pragma once
// The demo game's body meshes: a small standing figure made of tapered
// tubes (legs, torso, arms, neck, head), feet at Z = 0, facing -Y, with UV
// coordinates laid out for the demo skins' uniform pictures, and a flat
// shadow group under it as the game's bodies carry.
#include <string>

#include "core/resources/geometry_data.hpp"

namespace demo {

/// The mesh data of the body named meshName ("afBodyMaid", ...): the name's
/// first two letters (age t/a/e, gender f/m) vary the figure a little.
/// The same name always gives the same bytes.
core::resources::GeometryData humanoidMesh(const std::string& meshName);

} // namespace demo
