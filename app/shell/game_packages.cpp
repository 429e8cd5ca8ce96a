/*
 * Holds the storage for the nine package objects declared in the header, each default-constructed
 * and shared program-wide.
 */
#include "app/shell/game_packages.hpp"

PackageFile gudtBaseSims05;
PackageFile gudtBaseSims04;
PackageFile gudtBaseSims03;
PackageFile gudtUniversitySims05;
PackageFile gudtUniversitySims04;
PackageFile gudtUniversitySims03;
PackageFile gudtNightlifeSims05;
PackageFile gudtNightlifeSims04;
PackageFile gudtNightlifeSims03;
