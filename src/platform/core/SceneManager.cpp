/*
 * Passes build-list and scene requests on to World, which holds the list and the active scene, so
 * this class has no state of its own.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/World.h"

void SceneManager::SetBuildList(std::vector<Entry> entries) {
    World::Get().buildList = std::move(entries);
}

const std::vector<SceneManager::Entry>& SceneManager::BuildList() {
    return World::Get().buildList;
}

// Loads by the entry's buildIndex, not its position in the list. When names repeat, the first
// entry wins.
void SceneManager::LoadScene(std::string_view name) {
    auto& list = World::Get().buildList;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e.name == name; });
    if (it == list.end()) {
        Debug::Warn("LoadScene: no scene named '" + std::string(name) + "' in the build list");
        return;
    }
    World::Get().RequestLoad(it->buildIndex);
}

void SceneManager::LoadScene(int buildIndex) {
    World::Get().RequestLoad(buildIndex);
}

SceneManager::Scene SceneManager::GetActiveScene() {
    return World::Get().activeScene;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::Get().buildList.size());
}
