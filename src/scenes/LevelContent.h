#pragma once
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenes/ContentError.h"
#include "state/Selection.h"

// The designer's tables for the gameplay scene (assets/levels.json).
struct LevelContent {
    struct Level {
        int objective = 1;
        bool timed = false;
        float time = 60;
        int animal = 0;  // index into showcaseAnimals
        std::string instruction;
        std::string objectiveText;
        std::string cutsceneText;
    };
    // How an animal of one kind is built.
    struct Species {
        int hp = 100;
        float scale = 1.0f;        // of the whole body
        float attackRange = 0.0f;  // 0: it never attacks
        float sightRange = 0.0f;   // a player nearer is stalked and chased; 0: never
        float fleeRange = 0.0f;    // a player nearer makes it run to its refuge; 0: never
    };
    // In set order (Selection::SetIndex).
    static constexpr std::array<const char*, Selection::kSets> kSetNames = {
        "deer_jungle", "deer_snow", "dino_jungle", "dino_snow", "safari_jungle", "safari_snow"};

    std::vector<std::string> showcaseAnimals;
    std::vector<Species> species;  // one per showcase animal, same order
    std::vector<float> delay;
    std::vector<int> weight, weight_new, weight_safari;
    std::vector<std::string> tutorial;  // at most kTutorialControls steps
    static constexpr size_t kTutorialControls = 3;
    // A level's animals all stand on marks of their own in the line of fire.
    static constexpr int kMostAnimals = 10;
    int freeBullets = 10;
    std::array<std::vector<Level>, Selection::kSets> sets;

    // The level table of a mode (0 deer, 1 dinosaur, 2 safari) in an environment
    // (0 jungle, 1 snow); std::out_of_range for any other mode.
    const std::vector<Level>& Set(int mode_index, int index_envirnment) const {
        const auto set = Selection::SetIndex(mode_index, index_envirnment);
        if (!set)
            throw std::out_of_range("LevelContent: mode " + std::to_string(mode_index) +
                                    " has no level table");
        return sets[static_cast<size_t>(*set)];
    }

    // What an instruction text says that the level contradicts, or "" when it
    // holds: a number of animals ("three", "3"), a kind named as in
    // showcaseAnimals ("stag", "stags") or a time ("90 seconds"). The panel
    // shows a level's jungle text in snow as well, so the loader holds every
    // instruction to both environments' levels of its number.
    // levelName stands for the level in the answer.
    std::string Contradiction(const std::string& instruction, const Level& level,
                              const std::string& levelName = "the level") const;

    // Reads and checks the file; throws ContentError.
    static LevelContent Load(const std::filesystem::path& file);
};

// A content file in the assets folder (SceneKit::AssetsFolder); throws ContentError.
std::filesystem::path AssetPath(const std::string& name);
