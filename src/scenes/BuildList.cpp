/*
 * Ties the scene constants to their builder functions in one table given to SceneManager, so code
 * that loads a scene by constant, as the showcase's back button does with kGameplay, needs no
 * include of that scene's builder.
 */
#include "scenes/BuildList.h"

#include <string>

#include "platform/core/SceneManager.h"
#include "scenes/AnimalsScene.h"
#include "scenes/GameplayScene.h"
#include "scenes/GunSelectionScene.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ModeSelectionScene.h"
#include "scenes/StartScene.h"
#include "scenes/VehicleScene.h"
#include "state/SceneNames.h"

void InstallBuildList() {
    // Builders are passed as functions and none runs here. A new scene needs its index, its name
    // and a row in this table.
    SceneManager::SetBuildList({
        {Scenes::kStart, std::string(Scenes::Start), BuildStartScene},
        {Scenes::kMainMenu, std::string(Scenes::MainMenu), BuildMainMenuScene},
        {Scenes::kModeSelection, std::string(Scenes::ModeSelection), BuildModeSelectionScene},
        {Scenes::kLevelSelect, std::string(Scenes::LevelSelect), BuildLevelSelectScene},
        {Scenes::kGunSelection, std::string(Scenes::GunSelection), BuildGunSelectionScene},
        {Scenes::kGameplay, std::string(Scenes::Gameplay), BuildGameplayScene},
        {Scenes::kVehicleSelection, std::string(Scenes::VehicleSelection), BuildVehicleScene},
        {Scenes::kAnimals, std::string(Scenes::Animals), BuildAnimalsScene},
    });
}
