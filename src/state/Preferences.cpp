/*
 * Moves the progress record between the fields, which the getters read, and the current
 * PrefsStore. The first Instance() call builds the object and its constructor loads it, so the
 * fields hold stored values or key defaults before they can be read. Every setter in the header
 * ends in Save, which copies the fields into the store and then commits.
 */
#include "state/Preferences.h"

#include "platform/core/Debug.h"
#include "state/PrefsKeys.h"

Preferences& Preferences::Instance() {
    // Once the static reset has emptied instance, the next call builds and loads a new record, so
    // a reference kept across a reset dangles.
    if (!instance) instance.reset(new Preferences());
    return *instance;
}

Preferences::Preferences() {
    Load();
}

void Preferences::Load() {
    auto& store = PrefsStore::Current();
    _isRate = store.Get(Keys::israte);
    _level = store.Get(Keys::level);
    _level_snow = store.Get(Keys::_level_snow);
    _level_new = store.Get(Keys::level_new);
    _level_new_snow = store.Get(Keys::_level_new_snow);
    _level_safari = store.Get(Keys::_level_safari);
    _level_safari_snow = store.Get(Keys::_level_safari_snow);
    _coins = store.Get(Keys::coins);
    _rateUs = store.Get(Keys::rateUs);
    _score = store.Get(Keys::score);
    _player1 = store.Get(Keys::player1);
}

// Each field must pair with the same key as in Load; one left out here comes back from the next
// load with its older stored value or the key's default.
void Preferences::Save() {
    auto& store = PrefsStore::Current();
    store.Set(Keys::israte, _isRate);
    store.Set(Keys::level, _level);
    store.Set(Keys::_level_snow, _level_snow);
    store.Set(Keys::level_new, _level_new);
    store.Set(Keys::_level_new_snow, _level_new_snow);
    store.Set(Keys::_level_safari, _level_safari);
    store.Set(Keys::_level_safari_snow, _level_safari_snow);
    store.Set(Keys::coins, _coins);
    store.Set(Keys::rateUs, _rateUs);
    store.Set(Keys::score, _score);
    store.Set(Keys::player1, _player1);
    // The record promises a completed level survives a crash; when the disk
    // refused, say so once until a save gets through again.
    switch (store.Save()) {
        case PrefsStore::SaveResult::Durable:
            // Arms the warning again: failed, failed, durable, failed warns twice.
            saveFailing_ = false;
            break;
        case PrefsStore::SaveResult::Failed:
            if (!saveFailing_) {
                const std::string why = store.SaveProblem();
                Debug::Warn("progress store " + store.File().string() +
                            ": saved progress is not on disk yet" +
                            (why.empty() ? "" : " (" + why + ")") +
                            "; it is kept in memory and written as soon as the disk allows");
            }
            saveFailing_ = true;
            break;
        case PrefsStore::SaveResult::MemoryOnly:
            break;  // said when the store was opened
    }
}
