#pragma once
// The game's nine mesh packages, read whole at start-up and kept for the run.
#include "core/package/package.hpp"

extern PackageFile gudtBaseSims05;
extern PackageFile gudtBaseSims04;
extern PackageFile gudtBaseSims03;
extern PackageFile gudtUniversitySims05;
extern PackageFile gudtUniversitySims04;
extern PackageFile gudtUniversitySims03;
extern PackageFile gudtNightlifeSims05;
extern PackageFile gudtNightlifeSims04;
extern PackageFile gudtNightlifeSims03;
