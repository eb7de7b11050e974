/*
 * Turns play, stop and pause calls into log entries, local playback timing and messages to the
 * installed AudioOutput. playback_ holds the timing that isPlaying answers from, and output_
 * remembers what the output was last told, so repeats are not sent. The two can differ: a clip's
 * time may run out here while the output still counts as having sound. Update advances the timing
 * and passes on volume changes.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
// Ten double steps of 0.1 add up to 0.9999999999999999, which would keep a 1 s clip playing one
// frame too long.
constexpr double kEpsilon = 1e-6;  // sums of frame steps are not exact
}

bool AudioSource::CanPlay() const {
    return !IsDestroyed() && enabled() && gameObject() && gameObject()->activeInHierarchy();
}

void AudioSource::Record(AudioLog::Entry::Kind kind, std::string what, float scale) {
    AudioLog::Entry e;
    e.objectPath = gameObject() ? gameObject()->Path() : std::string();
    e.clip = std::move(what);
    e.kind = kind;
    e.frame = Time::frameCount();
    // The source volume is capped at 1 but the scale only floored at 0: volume 0.5, scale 2 and
    // listener 0.5 log 0.5.
    e.volume =
        mute ? 0.0f
             : std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f) * AudioListener::volume();
    e.paused = AudioListener::pause;
    AudioLog::Add(std::move(e));
}

AudioSource::~AudioSource() {
    SendStop();  // a source freed without a teardown still ends its sound
}

float AudioSource::OutputVolume() const {
    // NaN has to become 0 here: std::clamp would let it through, and since NaN never equals
    // itself, Update would send the volume again every frame.
    if (mute || std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SendPlay(const std::string& what, bool oneShot, float scale) {
    AudioOutput* out = AudioOutput::Current();
    if (!out) return;
    AudioOutput::Sound sound;
    sound.source = output_.id;
    sound.clip = what;
    sound.loop = !oneShot && loop;
    sound.oneShot = oneShot;
    sound.volume = OutputVolume();
    sound.scale = std::isnan(scale) ? 0.0f : std::max(scale, 0.0f);
    output_.heard = true;
    output_.volume = sound.volume;
    // A one-shot leaves the flag alone, so a later UnPause still reaches the output for a paused
    // clip.
    if (!oneShot) output_.paused = false;  // a play lets a paused source go on
    out->Play(sound);
}

void AudioSource::SendStop() {
    // Makes repeated stops harmless, such as the destructor's after OnDisable has already sent
    // one.
    if (!output_.heard) return;
    output_.heard = output_.paused = false;
    if (AudioOutput* out = AudioOutput::Current()) out->Stop(output_.id);
}

void AudioSource::Play() {
    if (!CanPlay() || clip.empty()) return;
    playback_.clip = true;
    playback_.clipElapsed = 0;
    playback_.clipFrame = Time::frameCount();
    playback_.paused = false;
    Record(AudioLog::Entry::Play, clip, 1.0f);
    SendPlay(clip, false, 1.0f);
}

void AudioSource::PlayOneShot(std::string oneShotClip, float volumeScale) {
    if (!CanPlay() || oneShotClip.empty()) return;
    // All one-shots share one countdown, extended and not summed: with 0.5 s left and a clipLength
    // of 2, it becomes 2, not 2.5.
    playback_.oneShotLeft = std::max(playback_.oneShotLeft, static_cast<double>(clipLength));
    playback_.oneShotFrame = Time::frameCount();
    // Must come before Record, which moves the name away.
    SendPlay(oneShotClip, true, volumeScale);
    Record(AudioLog::Entry::OneShot, std::move(oneShotClip), volumeScale);
}

// The device may still sound after the clip's length here has run out, so it
// is told to stop even when nothing counts as playing.
void AudioSource::Stop() {
    SendStop();
    if (!playback_.Any()) return;
    playback_.Clear();
    Record(AudioLog::Entry::Stop, clip, 1.0f);
}

void AudioSource::Pause() {
    // The flag is set only while something plays here, but the output is told regardless, as it
    // may still be sounding.
    if (playback_.Any()) playback_.paused = true;
    SendPaused(true);
}

void AudioSource::UnPause() {
    playback_.paused = false;
    SendPaused(false);
}

void AudioSource::SendPaused(bool paused) {
    AudioOutput* out = AudioOutput::Current();
    if (!out || !output_.heard || output_.paused == paused) return;
    output_.paused = paused;
    out->SetPaused(output_.id, paused);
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
    SendStop();
}

void AudioSource::Update() {
    // Stays ahead of the early return so that volume and mute changes reach the output even while
    // paused or after the local time has run out.
    if (output_.heard && output_.volume != OutputVolume()) {
        output_.volume = OutputVolume();
        if (AudioOutput* out = AudioOutput::Current()) out->SetVolume(output_.id, output_.volume);
    }
    if (!playback_.Any() || playback_.paused || AudioListener::pause) return;
    double dt = Time::unscaledDeltaTime();  // sound runs on at time scale 0
    long frame = Time::frameCount();
    // A looping clip never runs out here. The starting frame is skipped because its delta covers
    // time before the play.
    if (playback_.clip && !loop && playback_.clipFrame != frame) {
        playback_.clipElapsed += dt;
        if (playback_.clipElapsed + kEpsilon >= clipLength) playback_.clip = false;
    }
    if (playback_.oneShotLeft > 0 && playback_.oneShotFrame != frame) {
        playback_.oneShotLeft -= dt;
        if (playback_.oneShotLeft <= kEpsilon) playback_.oneShotLeft = 0;
    }
}
