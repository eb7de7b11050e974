#pragma once
#include <string>
#include <string_view>
#include <vector>

// The game's sounds, made from numbers at start-up: no sound files ship. A clip
// is mono samples in [-1, 1] at the rate asked for. Clips meant to loop end
// where they begin, so a loop has no click at the seam.
class ClipSynth {
  public:
    struct Clip {
        std::vector<float> samples;
        bool loops = false;    // made to loop (music, steps, the countdown's tick)
        bool generic = false;  // the name is not one of ours: a short blip
    };

    // Any name gives a clip; rate is clamped to [8000, 192000].
    static Clip Make(std::string_view name, int rate);
    // The names with a sound of their own: those of Names() and any
    // "<species>_roar".
    static bool Knows(std::string_view name);
    static std::vector<std::string> Names();
    // The name whose sound this one has ("lion_14_roar": "lion_roar"), so that
    // a hundred lions share one clip.
    static std::string SameAs(std::string_view name);
};
