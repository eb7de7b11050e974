#pragma once

// The level list ("LevelSelect"): one button per level of the selected set.
void BuildLevelSelectScene();
