#pragma once
#include <cstdint>
#include <string>

// Where the sources' sounds go when there is a sound card. Headless there is
// none, and the AudioLog is all there is. The sources call it from the main
// thread; a source is known by its id, which no other source ever gets.
class AudioOutput {
  public:
    struct Sound {
        std::uint64_t source = 0;
        std::string clip;
        bool loop = false;     // the source's own clip only
        bool oneShot = false;  // one of the source's one-shots: plays beside its clip
        // The source's volume (0 when muted) and the one-shot's scale; the
        // listener's volume is applied by the output, not in these.
        float volume = 1.0f;
        float scale = 1.0f;
    };

    virtual ~AudioOutput() = default;

    // Play restarts the source's clip (its one-shots go on); a one-shot adds.
    virtual void Play(const Sound& sound) = 0;
    // The clip and the one-shots end: a stop, a disable, a destroy.
    virtual void Stop(std::uint64_t source) = 0;
    virtual void SetPaused(std::uint64_t source, bool paused) = 0;
    // The source's volume or mute changed while it had sound.
    virtual void SetVolume(std::uint64_t source, float volume) = 0;

    // Null uninstalls. The output outlives every source that talks to it, or
    // uninstalls first.
    static void Install(AudioOutput* output) { current_ = output; }
    static AudioOutput* Current() { return current_; }

  private:
    static inline AudioOutput* current_ = nullptr;
};
