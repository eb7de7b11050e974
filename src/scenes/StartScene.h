#pragma once

// The start scene (build index 0): tap to play, the privacy notice, then the main menu through the
// loading panel.
void BuildStartScene();
