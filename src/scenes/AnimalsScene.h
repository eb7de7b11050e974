#pragma once

// The animal showcase ("animals"), reached from the gameplay scene's pause
// panel: every showcase animal of assets/levels.json on display, an orbit
// camera dragged with the mouse, a circling camera and a way back.
void BuildAnimalsScene();
