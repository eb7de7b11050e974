#pragma once
#include <string>
#include <vector>

#include "platform/core/StaticState.h"

// Every sound started or stopped, in order: the game runs without a sound device,
// so this is what tests and scripts check.
class AudioLog {
  public:
    struct Entry {
        enum Kind { Play, OneShot, Stop };
        std::string objectPath;  // "Canvas/Hud/Timer"
        std::string clip;
        Kind kind = Play;
        long frame = 0;       // Time::frameCount() when it happened
        float volume = 1;     // as heard: source volume x one-shot scale x listener, 0 muted
        bool paused = false;  // the listener was paused at the time
    };

    static const std::vector<Entry>& Entries() { return entries_; }
    static void Clear() { entries_.clear(); }
    // Oldest entries go first once the log holds this many: a few minutes of
    // hunting, more than any test looks back on, so a long session stays small.
    static constexpr size_t kCapacity = 1000;

  private:
    friend class AudioSource;
    static void Add(Entry entry);

    static inline std::vector<Entry> entries_;
    static inline StaticReset reset_{[] {
        entries_.clear();
        entries_.shrink_to_fit();
    }};
};
