/*
 * Appends entries, first dropping the oldest 1000 when 10000 are held.
 */
#include "platform/audio/AudioLog.h"

void AudioLog::Add(Entry entry) {
    if (entries_.size() >= kCapacity)
        entries_.erase(entries_.begin(), entries_.begin() + kCapacity / 10);  // rarely, in bulk
    entries_.push_back(std::move(entry));
}
