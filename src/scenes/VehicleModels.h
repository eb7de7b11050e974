#pragma once
#include <string>

#include "scenes/ModelContent.h"

class GameObject;
class Renderer;

namespace VehicleModels {

// The jeep on vehicle, its front along +z and its wheels on the ground at y 0:
// the parts of the content, those in "paint" in the material `paint`, and four
// wheels that roll as it drives and steer into its turns (WheelSpin). The
// content's materials must be defined. Returns the windscreen's renderer.
Renderer* BuildJeep(GameObject* vehicle, const ModelContent& models, const std::string& paint);

// A part of a model under parent, in `own` where the part asks for the
// model's own material.
Renderer* BuildPart(GameObject* parent, const ModelContent::Part& part, const std::string& own);

}  // namespace VehicleModels
