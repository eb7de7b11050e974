#pragma once

// The start scene (build index 0): tap to play, the privacy notice, then the main menu through the
// loading panel.
void BuildStartScene();
// The one ad manager of the process, made with the first scene unless one is alive.
void AddAdManager();
