#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/LevelContent.h"

class Terrain;

// What of the levels' placements the ground cannot carry, one line each
// naming the entry: a jeep leg that climbs more than the route's steepest, or
// whose straight line leaves the ground by more than it allows.
std::vector<std::string> PlacementProblems(const LevelContent& levels, const Terrain& ground);

// The same, for the levels read from file: throws ContentError whose text
// holds one line per bad entry, each starting with the file's name.
void CheckPlacements(const LevelContent& levels, const Terrain& ground,
                     const std::filesystem::path& file);
