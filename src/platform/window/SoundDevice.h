#pragma once
#include <memory>
#include <string>

// The sound card through SDL2_mixer: the game's clips, generated at start-up,
// played as the scene's AudioSources ask, under the AudioListener's pause and
// volume. Where no device can be opened it runs on SDL's dummy driver, so the
// game plays silent but the same.
class SoundDevice {
  public:
    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // After SDL_Init. Sets notice to one line when it fell back to the dummy
    // driver; false and why when even that failed (the game then plays silent).
    bool Open(std::string& notice, std::string& error);
    // Once a frame, after the world's step: follows pause, volume and stops.
    void Update();
    void Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
