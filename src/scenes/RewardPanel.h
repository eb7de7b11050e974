#pragma once

class GameObject;

// The daily reward's panel (day cards, the countdown to the next claim, claim
// and close), built hidden under canvas; the main menu shows it.
GameObject* BuildDailyRewardPanel(GameObject* canvas);
