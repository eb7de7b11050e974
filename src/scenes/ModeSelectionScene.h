#pragma once

// The mode and environment screen ("Mode selection").
void BuildModeSelectionScene();
