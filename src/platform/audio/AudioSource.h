#pragma once
#include <string>

#include "platform/audio/AudioLog.h"
#include "platform/core/Component.h"

// A sound emitter. There is no sound device: plays go to the AudioLog, and a
// clip counts as playing for clipLength seconds of real time (or until Stop when
// it loops). A disabled source, or one on an inactive object, plays nothing.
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

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool CanPlay() const;
    void Record(AudioLog::Entry::Kind kind, std::string what, float scale);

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
