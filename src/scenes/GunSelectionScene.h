#pragma once

// The gun shop ("Gun Selection").
void BuildGunSelectionScene();
