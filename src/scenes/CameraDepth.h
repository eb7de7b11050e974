#pragma once

// Which of the gameplay scene's cameras is the view when several are shown: the
// deepest (Camera::Active). The rifle's view is the usual one; the night-vision
// camera beside it shows only while night vision hides it; the cut-scene, the
// slow-motion bullet and the animal it hands over to each take over while shown.
namespace CameraDepth {

inline constexpr int kNight = 0;
inline constexpr int kGun = 1;
inline constexpr int kCutScene = 5;
inline constexpr int kBullet = 8;
inline constexpr int kAnimal = 9;  // shown by the bullet as it hides its own

}  // namespace CameraDepth
