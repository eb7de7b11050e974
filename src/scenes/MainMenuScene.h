#pragma once

// The main menu ("MainMenu"): play, settings, rating, exit, store and daily reward.
void BuildMainMenuScene();
