/*
 * Stands in for sound output by counting time. Play and PlayOneShot fill playback_ and write a log
 * entry, then Update uses up the time until Any() turns false. A looping clip is left out of that
 * count, so it goes on until Stop or disabling clears it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
constexpr double kEpsilon = 1e-6;  // sums of frame steps are not exact
}

bool AudioSource::CanPlay() const {
    return !IsDestroyed() && enabled() && gameObject() && gameObject()->activeInHierarchy();
}

// The scale has no upper limit, so the logged volume can pass 1: volume 1, scale 2 and listener 1
// give 2.
void AudioSource::Record(AudioLog::Entry::Kind kind, std::string what, float scale) {
    AudioLog::Entry e;
    e.objectPath = gameObject() ? gameObject()->Path() : std::string();
    e.clip = std::move(what);
    e.kind = kind;
    e.frame = Time::frameCount();
    e.volume =
        mute ? 0.0f
             : std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f) * AudioListener::volume();
    e.paused = AudioListener::pause;
    AudioLog::Add(std::move(e));
}

void AudioSource::Play() {
    if (!CanPlay() || clip.empty()) return;
    playback_.clip = true;
    playback_.clipElapsed = 0;
    playback_.clipFrame = Time::frameCount();
    // The pause flag is shared, so restarting the clip also lets paused one-shots go on.
    playback_.paused = false;
    Record(AudioLog::Entry::Play, clip, 1.0f);
}

void AudioSource::PlayOneShot(std::string oneShotClip, float volumeScale) {
    if (!CanPlay() || oneShotClip.empty()) return;
    // One-shots share one countdown and the longer time wins: with 0.4 s left and a clipLength of
    // 1, it becomes 1.
    playback_.oneShotLeft = std::max(playback_.oneShotLeft, static_cast<double>(clipLength));
    playback_.oneShotFrame = Time::frameCount();
    Record(AudioLog::Entry::OneShot, std::move(oneShotClip), volumeScale);
}

void AudioSource::Stop() {
    if (!playback_.Any()) return;
    playback_.Clear();
    Record(AudioLog::Entry::Stop, clip, 1.0f);
}

void AudioSource::Pause() {
    if (playback_.Any()) playback_.paused = true;
}

void AudioSource::UnPause() {
    playback_.paused = false;
}

bool AudioSource::isPlaying() const {
    return playback_.Any() && !playback_.paused;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// Disabling silences the source without a Stop entry; playOnAwake starts it again.
void AudioSource::OnDisable() {
    playback_.Clear();
}

void AudioSource::Update() {
    if (!playback_.Any() || playback_.paused || AudioListener::pause) return;
    double dt = Time::unscaledDeltaTime();  // sound runs on at time scale 0
    long frame = Time::frameCount();
    // The starting frame is skipped because its delta covers time before the play. Ten steps of
    // 0.1 can add up to just under 1, and kEpsilon still ends a one-second clip on the tenth.
    if (playback_.clip && !loop && playback_.clipFrame != frame) {
        playback_.clipElapsed += dt;
        if (playback_.clipElapsed + kEpsilon >= clipLength) playback_.clip = false;
    }
    if (playback_.oneShotLeft > 0 && playback_.oneShotFrame != frame) {
        playback_.oneShotLeft -= dt;
        if (playback_.oneShotLeft <= kEpsilon) playback_.oneShotLeft = 0;
    }
}
