#pragma once

// Installs the game's build list: every scene with its index, name and builder.
void InstallBuildList();
