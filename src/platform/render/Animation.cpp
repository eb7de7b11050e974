/*
 * Tracks which named clip plays and which ones wait; playing a new clip directly drops the waiting
 * ones.
 */
#include "platform/render/Animation.h"

void Animation::Play(const std::string& clip) {
    if (clip.empty() || clip == playing_) return;
    playing_ = clip;
    queue_.clear();
    ++starts_;
}

void Animation::PlayQueued(const std::string& clip) {
    if (clip.empty()) return;
    if (playing_.empty()) {
        playing_ = clip;
        ++starts_;
    } else {
        queue_.push_back(clip);
    }
}
