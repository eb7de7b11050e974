/*
 * Prepares a headless world with the game's build list and drives it through runner scripts,
 * direct level entry and object look-ups.
 */
#include "support/SceneFixture.h"

#include "platform/services/Application.h"
#include "platform/services/DataFolder.h"
#include "runner/Runner.h"
#include "runner/Script.h"
#include "scenes/BuildList.h"

void SceneFixture::SetUp() {
    WorldFixture::SetUp();
    Application::headless = true;
    InstallBuildList();
}

// The reset comes first and the settings are applied again on top of it. The data folder is the
// same one as before, and nothing here empties it between cases.
void SceneFixture::Restart() {
    World::Reset();
    DataFolder::Set(dataDir);
    Debug::StartCapture();
    Application::headless = true;
    InstallBuildList();
}

// The output is appended to out, which is not cleared between runs.
std::string SceneFixture::Run(const std::string& script) {
    return RunScriptText(script, out);
}

void SceneFixture::Play(int mode, int environment, int level) {
    PlayRequest request;
    request.mode_index = mode;
    request.index_envirnment = environment;
    request.level = level;
    EnterLevel(request);
}

void SceneFixture::PlayFree(int variant) {
    PlayRequest request;
    request.mode_index = 3;
    request.free_mode = true;
    request.free_mode_index = variant;
    EnterLevel(request);
}

// An unresolved target gives the resolver's error text instead of a line.
std::string SceneFixture::Inspect(const std::string& target) {
    HeadlessRunner runner(out);
    std::string error;
    GameObject* object = runner.Resolve(target, false, error);
    if (!object) return error;
    // Up to the placement and colour fields, which the runner's own tests check.
    std::string line = runner.Inspect(*object);
    return line.substr(0, line.rfind(" pos="));
}

// False means either inactive or not found.
bool SceneFixture::Shown(const std::string& target) {
    HeadlessRunner runner(out);
    std::string error;
    GameObject* object = runner.Resolve(target, false, error);
    return object && object->activeInHierarchy();
}
