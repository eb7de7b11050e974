/*
 * Starts the game-analytics service when the component awakes and loads the main menu scene on
 * request.
 */
#include "frontend/TaptoPlayScript.h"

#include "platform/core/SceneManager.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "state/SceneNames.h"

void TaptoPlayScript::Awake() {
    GameAnalyticsService::InitializeFromSettings();
}

void TaptoPlayScript::LoadMenuScene() {
    SceneManager::LoadScene(Scenes::MainMenu);
}
