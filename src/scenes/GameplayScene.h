#pragma once

// The gameplay scene (build index 5): level flow, HUD, panels, cut-scene,
// tutorial and the levels of every set, from assets/levels.json.
void BuildGameplayScene();
