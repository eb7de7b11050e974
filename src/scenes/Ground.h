#pragma once
#include <string>

class GameObject;

// The scene's "Ground": a square box side metres across, drawn as the box it
// is in that material, its top at y 0 where everything stands and walks.
GameObject* MakeGround(float side, const std::string& material);
