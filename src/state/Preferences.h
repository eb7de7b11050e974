#pragma once
#include <memory>

#include "platform/core/StaticState.h"

// The saved progress record: eleven stored values, loaded once on first use.
// Setting any property saves all eleven and commits, so a crash right after a
// level completion keeps the new level; a commit the disk refuses is warned
// about once per run of failures and retried by the store.
class Preferences {
  public:
    static Preferences& Instance();

    int isRate() const { return _isRate; }
    void isRate(int v) { Set(_isRate, v); }
    int Level() const { return _level; }
    void Level(int v) { Set(_level, v); }
    int Level_snow() const { return _level_snow; }
    void Level_snow(int v) { Set(_level_snow, v); }
    int Level_new() const { return _level_new; }
    void Level_new(int v) { Set(_level_new, v); }
    int Level_new_snow() const { return _level_new_snow; }
    void Level_new_snow(int v) { Set(_level_new_snow, v); }
    int Level_safari() const { return _level_safari; }
    void Level_safari(int v) { Set(_level_safari, v); }
    int Level_safari_snow() const { return _level_safari_snow; }
    void Level_safari_snow(int v) { Set(_level_safari_snow, v); }
    // The highest unlocked level of a set (Selection's order: deer, dinosaur,
    // safari, each jungle then snow); 0 for a set that does not exist.
    int LevelOfSet(int set) const {
        const int levels[] = {_level,          _level_snow,   _level_new,
                              _level_new_snow, _level_safari, _level_safari_snow};
        return set >= 0 && set < 6 ? levels[set] : 0;
    }
    int Coins() const { return _coins; }
    void Coins(int v) { Set(_coins, v); }
    int RateUs() const { return _rateUs; }
    void RateUs(int v) { Set(_rateUs, v); }
    int Score() const { return _score; }
    void Score(int v) { Set(_score, v); }
    int Player1() const { return _player1; }
    void Player1(int v) { Set(_player1, v); }

    void Load();
    void Save();

  private:
    Preferences();
    void Set(int& field, int value) {
        field = value;
        Save();
    }

    int _isRate = 0;
    int _level = 1;
    int _level_snow = 1;
    int _level_new = 1;
    int _level_new_snow = 1;
    int _level_safari = 1;
    int _level_safari_snow = 1;
    int _coins = 0;
    int _rateUs = 1;
    int _score = 0;
    int _player1 = 1;

    bool saveFailing_ = false;  // the last save did not reach the disk; said once

    static inline std::unique_ptr<Preferences> instance;
    static inline StaticReset reset_{[] { instance.reset(); }};
};
