#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/AudioLog.h"
#include "platform/core/Component.h"

// A sound emitter. Plays go to the AudioLog, and a clip counts as playing for
// clipLength seconds of real time (or until Stop when it loops). A disabled
// source, or one on an inactive object, plays nothing. With a sound card the
// AudioOutput hears the same plays, and ends them when the source goes.
class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;  // play each time the source becomes enabled
    float volume = 1.0f;
    bool mute = false;
    float clipLength = 1.0f;  // seconds; also the length of each one-shot

    void Play();  // restarts the clip when it is already playing
    void PlayOneShot(std::string oneShotClip, float volumeScale = 1.0f);
    void Stop();  // the clip and the one-shots
    void Pause();
    void UnPause();
    bool isPlaying() const;  // false while paused
    // The source to the AudioOutput; a copy gets its own.
    std::uint64_t id() const { return output_.id; }

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool CanPlay() const;
    void Record(AudioLog::Entry::Kind kind, std::string what, float scale);
    float OutputVolume() const;
    void SendPlay(const std::string& what, bool oneShot, float scale);
    void SendStop();
    void SendPaused(bool paused);

    // What the output was told: it has sound of this source until a stop.
    struct OutputLink {
        std::uint64_t id = Next();
        bool heard = false;
        bool paused = false;
        float volume = 1.0f;  // as last sent

        OutputLink() = default;
        OutputLink(const OutputLink&) {}
        OutputLink& operator=(const OutputLink&) { return *this; }
        static std::uint64_t Next() {
            static std::uint64_t last = 0;
            return ++last;
        }
    } output_;

    // Playback is not a setting: a copy made by Instantiate starts silent.
    struct Playback {
        bool clip = false;
        double clipElapsed = 0;
        long clipFrame = -1;  // frame it started: that frame does not count
        double oneShotLeft = 0;
        long oneShotFrame = -1;
        bool paused = false;

        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) {
            Clear();
            return *this;
        }
        void Clear() {
            clip = paused = false;
            clipElapsed = oneShotLeft = 0;
            clipFrame = oneShotFrame = -1;
        }
        bool Any() const { return clip || oneShotLeft > 0; }
    } playback_;
};
