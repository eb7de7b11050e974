#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

// The legacy clip player: plays named clips one at a time. Clips have no
// length of their own here, so the playing clip lasts until another is played;
// a queued clip starts at once when none plays.
class Animation : public Component {
  public:
    // Plays clip now (an empty name is no clip); playing the clip that plays goes on with it.
    void Play(const std::string& clip);
    // Plays clip after the current ones.
    void PlayQueued(const std::string& clip);
    const std::string& clip() const { return playing_; }
    bool IsPlaying(const std::string& clip) const { return !clip.empty() && playing_ == clip; }
    const std::vector<std::string>& queued() const { return queue_; }
    int starts() const { return starts_; }  // clips begun since the player was made

  private:
    std::string playing_;
    std::vector<std::string> queue_;
    int starts_ = 0;
};
