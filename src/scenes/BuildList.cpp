#include "scenes/BuildList.h"

#include <string>

#include "platform/core/SceneManager.h"
#include "scenes/AnimalsScene.h"
#include "scenes/GameplayScene.h"
#include "state/SceneNames.h"

void InstallBuildList() {
    // Scenes whose screens are not written yet are empty.
    auto empty = [] {};
    SceneManager::SetBuildList({
        {Scenes::kStart, std::string(Scenes::Start), empty},
        {Scenes::kMainMenu, std::string(Scenes::MainMenu), empty},
        {Scenes::kModeSelection, std::string(Scenes::ModeSelection), empty},
        {Scenes::kLevelSelect, std::string(Scenes::LevelSelect), empty},
        {Scenes::kGunSelection, std::string(Scenes::GunSelection), empty},
        {Scenes::kGameplay, std::string(Scenes::Gameplay), BuildGameplayScene},
        {Scenes::kAnimals, std::string(Scenes::Animals), BuildAnimalsScene},
    });
}
