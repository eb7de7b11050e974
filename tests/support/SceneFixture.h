#pragma once
#include <sstream>
#include <string>

#include "runner/Options.h"
#include "support/WorldFixture.h"

// The game's real scenes, driven like a headless run: the build list installed,
// headless-only controls present, scripts run in-process.
// Through the instruction panel, past the tutorial, and the cut-scene's start.
inline constexpr const char* kStartLevel =
    "frames 1\n"
    "click HideInstruction\n"
    "click skip_taturial\n"
    "wait 1\n"
    "click start_game\n";

class SceneFixture : public WorldFixture {
  protected:
    void SetUp() override;
    // A fresh world as SetUp gives it, for a table of cases in one test.
    void Restart();
    // Runs script lines; returns "" or the "script line N: ..." error.
    std::string Run(const std::string& script);
    // Straight into a level, as `--play` does.
    void Play(int mode, int environment, int level);
    void PlayFree(int variant);
    // "@ ..." line of inspect for one object, without its placement and colour.
    std::string Inspect(const std::string& target);
    bool Shown(const std::string& target);

    std::ostringstream out;
};
