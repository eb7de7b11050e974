#pragma once
#include <string_view>

// The build list: index and name of every scene. The order matters, because
// back buttons and the level flow move by index.
namespace Scenes {
inline constexpr int kStart = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kModeSelection = 2;
inline constexpr int kLevelSelect = 3;
inline constexpr int kGunSelection = 4;
inline constexpr int kGameplay = 5;
inline constexpr int kVehicleSelection = 6;  // back to the hunt, select to the animals
inline constexpr int kAnimals = 7;

inline constexpr std::string_view Start = "Start";
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view ModeSelection = "Mode selection";
inline constexpr std::string_view LevelSelect = "LevelSelect";
inline constexpr std::string_view GunSelection = "Gun Selection";
inline constexpr std::string_view Gameplay = "Gameplay";
inline constexpr std::string_view VehicleSelection = "Vehicle selection";
inline constexpr std::string_view Animals = "animals";
}  // namespace Scenes
