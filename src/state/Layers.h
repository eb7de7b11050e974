#pragma once

// The physics layer every animal's colliders are on, and the aim's reach: the
// aim, the outline of the aimed animal, the slow-motion bullet and the scene
// builders all mean these same numbers.
namespace Layers {

inline constexpr int kAnimalLayer = 9;
inline constexpr int kAnimalMask = 1 << kAnimalLayer;  // ray casts that see animals only
inline constexpr float kAimRange = 10000.0f;           // length of the aim's ray casts

}  // namespace Layers
