#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // Starts SDL's audio itself, SDL_Init or not. Sets notice to one line when
    // it fell back to the dummy driver; false and why when even that failed
    // (the game then plays silent).
    bool Open(std::string& notice, std::string& error);
    // Once a frame, after the world's step: follows pause, volume and stops.
    void Update();
    void Close();

    // What sounds now, one entry per busy channel, and the driver in use.
    struct Voice {
        std::uint64_t source = 0;  // AudioSource::id()
        std::string clip;
        bool loop = false;
        bool paused = false;
        int volume = 0;  // the channel's, 0 to 128, before the listener's
    };
    std::vector<Voice> Voices() const;
    std::string Driver() const;
    // Sounds asked for while paused, to start when the pause ends.
    size_t Waiting() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
