#include "platform/window/SoundDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Debug.h"
#include "platform/window/ClipSynth.h"

namespace {

constexpr int kChannels = 32;
constexpr size_t kMostWaiting = 16;  // per source: one-shots asked for while paused

int MixVolume(float v) {
    if (!(v > 0)) return 0;
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

// ALSA prints a page of its own errors when there is no card; the game says
// it in one line instead, so they go nowhere while the device is tried.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) {
            std::fflush(stderr);
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

// A clip name from the scene data, fit for one line of the terminal.
std::string Printable(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return name;
}

// The mix's last step. SDL_mixer adds its channels in floats with no ceiling,
// so where many loud sounds meet the sum is turned down at once, and let back
// up over a tenth of a second, rather than clipped by the card. The clips'
// own levels keep a hunt's usual sounds under the ceiling: this is for the
// rare pile-up.
struct Limiter {
    static constexpr float kCeiling = 0.85f;  // under -1 dBFS (0.891)
    float gain = 1.0f;
    float release = 0.0f;  // of the gain's way back to 1, per frame
    int channels = 2;

    void Reset(int rate, int outChannels) {
        gain = 1.0f;
        release = 1.0f - std::exp(-1.0f / (0.1f * static_cast<float>(rate)));
        channels = std::max(1, outChannels);
    }
    // On SDL's audio thread, with the device locked against the main thread.
    static void Run(void* self, Uint8* stream, int len) {
        auto& l = *static_cast<Limiter*>(self);
        auto* s = reinterpret_cast<float*>(stream);
        const auto n = static_cast<size_t>(len) / sizeof(float);
        const auto step = static_cast<size_t>(l.channels);
        for (size_t i = 0; i + step <= n; i += step) {
            float most = 0;
            for (size_t c = 0; c < step; ++c) most = std::max(most, std::abs(s[i + c]));
            if (most * l.gain > kCeiling) l.gain = kCeiling / most;
            for (size_t c = 0; c < step; ++c) s[i + c] *= l.gain;
            l.gain += (1.0f - l.gain) * l.release;
        }
    }
};

// One generated clip in the device's own format; the chunk points into bytes.
struct Chunk {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

}  // namespace

struct SoundDevice::Impl : AudioOutput {
    // Who started what on each channel. A sound that ended by itself leaves its
    // row until the channel is used again: halting an idle channel is harmless.
    struct Channel {
        std::uint64_t source = 0;
        std::string clip;
        bool clipOfSource = false;  // the source's clip, not a one-shot
        bool loop = false;
        float scale = 1.0f;
    };
    struct Source {
        float volume = 1.0f;
        bool paused = false;
        std::vector<Sound> waiting;  // to start when neither it nor the listener is paused
    };

    bool open = false;
    int rate = 44100;
    Uint16 format = AUDIO_F32SYS;
    int outChannels = 2;
    bool listenerPaused = false;
    int master = MIX_MAX_VOLUME;
    std::vector<Channel> channels;
    std::unordered_map<std::uint64_t, Source> sources;
    std::map<std::string, std::unique_ptr<Chunk>, std::less<>> chunks;
    std::set<std::string, std::less<>> warned;
    // The clips being made and converted off the main thread since the open,
    // the music's forty seconds among them; the first play of one waits for it.
    std::map<std::string, std::future<std::vector<Uint8>>, std::less<>> making;
    std::thread maker;
    std::atomic<bool> stopMaking{false};  // a close does not wait for all of them
    Limiter limiter;

    bool TryOpen(const char* driver, std::string& reason) {
        if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started) {
            reason = SDL_GetError();
            return false;
        }
        // Floats, so that the limiter sees the sum before anything clips it.
        if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
            reason = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    }

    void WarnOnce(const std::string& key, const std::string& line) {
        if (warned.insert(key).second) Debug::Warn(line);
    }

    // Made the first time it is asked for; a name we have no sound for gets
    // the blip, said once.
    Mix_Chunk* ChunkFor(const std::string& asked) {
        if (auto it = chunks.find(asked); it != chunks.end()) return it->second->chunk;
        if (asked != kBlip && !ClipSynth::Knows(asked)) {
            WarnOnce("clip:" + asked,
                     "hunt: no sound made for clip '" + Printable(asked) + "'; it plays a blip");
            return ChunkFor(kBlip);
        }
        const std::string name = ClipSynth::SameAs(asked);
        if (auto it = chunks.find(name); it != chunks.end()) return it->second->chunk;
        auto made = std::make_unique<Chunk>();
        if (auto it = making.find(name); it != making.end()) {
            made->bytes = it->second.get();
            making.erase(it);
        } else {
            Convert(ClipSynth::Make(name, rate).samples, made->bytes);
        }
        if (!made->bytes.empty())
            made->chunk =
                Mix_QuickLoad_RAW(made->bytes.data(), static_cast<Uint32>(made->bytes.size()));
        if (!made->chunk)
            WarnOnce("load:" + name,
                     "hunt: cannot load the sound of clip '" + Printable(name) +
                         "': " + (made->bytes.empty() ? "no conversion" : Mix_GetError()));
        Mix_Chunk* chunk = made->chunk;
        chunks.emplace(name, std::move(made));
        return chunk;
    }

    // Every clip the game names, made and converted on a thread of its own: the
    // work touches neither SDL's device nor the mixer, only this one's format.
    void StartMaking() {
        std::vector<std::packaged_task<std::vector<Uint8>()>> tasks;
        std::vector<std::string> names = ClipSynth::Names();
        // The short ones first; the music is not needed until a scene plays it.
        std::stable_partition(names.begin(), names.end(), [](const std::string& n) {
            return n.find("music") == std::string::npos;
        });
        for (const std::string& name : names) {
            tasks.emplace_back([this, name] {
                std::vector<Uint8> bytes;
                Convert(ClipSynth::Make(name, rate).samples, bytes);
                return bytes;
            });
            making.emplace(name, tasks.back().get_future());
        }
        stopMaking = false;
        maker = std::thread([this, tasks = std::move(tasks)]() mutable {
            for (auto& task : tasks)
                if (!stopMaking) task();
        });
    }

    void StopMaking() {
        stopMaking = true;
        if (maker.joinable()) maker.join();
        making.clear();
    }

    // Mono float to whatever the device took.
    void Convert(const std::vector<float>& mono, std::vector<Uint8>& out) const {
        SDL_AudioCVT cvt;
        if (mono.empty() ||
            SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, outChannels, rate) < 0)
            return;
        const size_t bytes = mono.size() * sizeof(float);
        out.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
        std::memcpy(out.data(), mono.data(), bytes);
        cvt.buf = out.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            out.clear();
            return;
        }
        out.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    }

    int FreeChannel() const {
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch)
            if (!Mix_Playing(ch)) return ch;
        return -1;
    }

    void Start(const Sound& sound, const Source& state) {
        Mix_Chunk* chunk = ChunkFor(sound.clip);
        if (!chunk) return;
        const int ch = FreeChannel();
        if (ch < 0) {
            WarnOnce("busy", "hunt: every sound channel is busy; a sound was dropped");
            return;
        }
        Mix_Volume(ch, MixVolume(state.volume * sound.scale));  // before it sounds
        if (Mix_PlayChannel(ch, chunk, sound.loop ? -1 : 0) < 0) return;
        channels[static_cast<size_t>(ch)] = {sound.source, sound.clip, !sound.oneShot, sound.loop,
                                             sound.scale};
    }

    template <class F>
    void EachChannelOf(std::uint64_t source, F&& f) {
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch)
            if (channels[static_cast<size_t>(ch)].source == source) f(ch);
    }

    bool Held(const Source& state) const { return listenerPaused || state.paused; }

    void Resume(std::uint64_t id, Source& state) {
        EachChannelOf(id, [](int ch) { Mix_Resume(ch); });
        auto waiting = std::move(state.waiting);
        state.waiting.clear();
        for (auto& sound : waiting) Start(sound, state);
    }

    void Play(const Sound& sound) override {
        if (!open) return;
        FollowListener();  // a pause set this frame holds this sound already
        Source& state = sources[sound.source];
        state.volume = sound.volume;
        if (!sound.oneShot) {
            EachChannelOf(sound.source, [&](int ch) {
                if (channels[static_cast<size_t>(ch)].clipOfSource) {
                    Mix_HaltChannel(ch);
                    channels[static_cast<size_t>(ch)] = {};
                }
            });
            std::erase_if(state.waiting, [](const Sound& s) { return !s.oneShot; });
            if (state.paused) {
                state.paused = false;  // a play lets a paused source go on
                if (!listenerPaused) Resume(sound.source, state);
            }
        }
        if (!Held(state))
            Start(sound, state);
        else if (!sound.oneShot || state.waiting.size() < kMostWaiting)
            state.waiting.push_back(sound);
    }

    void Stop(std::uint64_t source) override {
        if (!open) return;
        EachChannelOf(source, [&](int ch) {
            Mix_HaltChannel(ch);
            channels[static_cast<size_t>(ch)] = {};
        });
        sources.erase(source);
    }

    void SetPaused(std::uint64_t source, bool paused) override {
        auto it = sources.find(source);
        if (!open || it == sources.end() || it->second.paused == paused) return;
        it->second.paused = paused;
        if (paused)
            EachChannelOf(source, [](int ch) { Mix_Pause(ch); });
        else if (!listenerPaused)
            Resume(source, it->second);
    }

    void SetVolume(std::uint64_t source, float volume) override {
        auto it = sources.find(source);
        if (!open || it == sources.end()) return;
        it->second.volume = volume;
        EachChannelOf(source, [&](int ch) {
            Mix_Volume(ch, MixVolume(volume * channels[static_cast<size_t>(ch)].scale));
        });
    }

    void FollowListener() {
        if (AudioListener::pause != listenerPaused) {
            listenerPaused = AudioListener::pause;
            if (listenerPaused) {
                for (auto& [id, state] : sources) EachChannelOf(id, [](int ch) { Mix_Pause(ch); });
            } else {
                for (auto& [id, state] : sources)
                    if (!state.paused) Resume(id, state);
            }
        }
        if (const int v = MixVolume(AudioListener::volume()); v != master) {
            master = v;
            Mix_MasterVolume(v);
        }
    }

    static constexpr const char* kBlip = "#blip";
};

SoundDevice::SoundDevice() : impl_(std::make_unique<Impl>()) {}

SoundDevice::~SoundDevice() {
    Close();
}

bool SoundDevice::Open(std::string& notice, std::string& error) {
    Impl& d = *impl_;
    if (d.open) return true;
    std::string reason;
    bool opened;
    {
        QuietStderr quiet;
        opened = d.TryOpen(nullptr, reason);
    }
    if (!opened) {
        std::string second;
        if (!d.TryOpen("dummy", second)) {
            error =
                "hunt: no sound (" + reason + "; the dummy driver: " + second + "); playing silent";
            return false;
        }
        notice = "hunt: no sound device (" + reason + "); playing silent on the dummy driver";
    } else if (Driver() == "dummy") {
        notice = "hunt: playing silent on the dummy driver";
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        d.rate = freq;
        d.format = format;
        d.outChannels = channels;
    }
    if (d.format == AUDIO_F32SYS) {
        d.limiter.Reset(d.rate, d.outChannels);
        Mix_SetPostMix(Limiter::Run, &d.limiter);
    }
    d.channels.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), {});
    d.open = true;
    d.listenerPaused = false;
    d.master = -1;  // set on the first Update
    // The blip first, on this thread: SDL picks its converters on the first
    // conversion, and the maker's must not be that one.
    d.ChunkFor(Impl::kBlip);
    // Every sound the game names, made now rather than on its first play.
    d.StartMaking();
    AudioOutput::Install(&d);
    Update();
    return true;
}

void SoundDevice::Update() {
    if (impl_->open) impl_->FollowListener();
}

void SoundDevice::Close() {
    Impl& d = *impl_;
    if (!d.open) return;
    if (AudioOutput::Current() == &d) AudioOutput::Install(nullptr);
    d.StopMaking();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    d.chunks.clear();  // after the halt: a playing chunk must not be freed
    d.channels.clear();
    d.sources.clear();
    d.warned.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
}

std::vector<SoundDevice::Voice> SoundDevice::Voices() const {
    std::vector<Voice> out;
    const Impl& d = *impl_;
    if (!d.open) return out;
    for (int ch = 0; ch < static_cast<int>(d.channels.size()); ++ch) {
        const auto& c = d.channels[static_cast<size_t>(ch)];
        if (c.source == 0 || !Mix_Playing(ch)) continue;
        out.push_back({c.source, c.clip, c.loop, Mix_Paused(ch) != 0, Mix_Volume(ch, -1)});
    }
    return out;
}

std::string SoundDevice::Driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

size_t SoundDevice::Waiting() const {
    size_t n = 0;
    for (auto& [id, state] : impl_->sources) n += state.waiting.size();
    return n;
}
