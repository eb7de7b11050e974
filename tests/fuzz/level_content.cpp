// The content tables (levels.json) from arbitrary bytes: a table is either
// refused with one line or every index in it points where it should.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "scenes/LevelContent.h"
#include "state/Selection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::Scratch() / "levels.json";
    fuzz::WriteFile(file, {reinterpret_cast<const char*>(data), size});
    LevelContent content;
    try {
        content = LevelContent::Load(file);
    } catch (const ContentError& e) {
        fuzz::CheckMessage(e.what());
        return 0;
    }
    // What the scenes rely on once a table loads.
    if (content.species.size() != content.showcaseAnimals.size())
        fuzz::Fault("a species per showcase animal");
    if (content.tutorial.size() > LevelContent::kTutorialControls) fuzz::Fault("tutorial steps");
    for (int mode = Selection::kDeer; mode <= Selection::kSafari; ++mode) {
        for (int env : {Selection::kJungle, Selection::kSnow}) {
            const auto& levels = content.Set(mode, env);
            if (levels.empty() || levels.size() > content.delay.size())
                fuzz::Fault("a delay per level");
            for (const auto& level : levels) {
                if (level.animal < 0 ||
                    static_cast<std::size_t>(level.animal) >= content.showcaseAnimals.size())
                    fuzz::Fault("an animal index out of range", std::to_string(level.animal));
                if (level.objective < 1 || level.objective > LevelContent::kMostAnimals)
                    fuzz::Fault("an objective out of range");
            }
        }
    }
    return 0;
}
