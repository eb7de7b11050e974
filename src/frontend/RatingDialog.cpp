/*
 * Hides the rating prompt at start, counts the starts in the preferences store and records the
 * player's answer there. Start sets the counter to 0 while GameManager's IsGameStart is still
 * false, then counts and compares the result with the stored answer, which eventHandler wrote
 * earlier.
 */
#include "frontend/RatingDialog.h"

#include "platform/store/PrefsStore.h"
#include "state/GameManager.h"
#include "state/PrefsKeys.h"

void RatingDialog::Start() {
    HideDilaog();
    auto& store = PrefsStore::Current();
    GameManager& game = GameManager::Instance();
    if (!game.IsGameStart) {
        game.IsGameStart = true;
        store.Set(Keys::NO_OF_TIMES_PLAYED, 0);
    }
    const int played = store.Get(Keys::NO_OF_TIMES_PLAYED) + 1;
    store.Set(Keys::NO_OF_TIMES_PLAYED, played);
    const int response = store.Get(Keys::RATING_RESPONSE);
    // Each answer has its own limit. With "later" stored, the third start writes 0, so the one
    // after it counts as 1 again.
    if ((played == 10 && response == RATING_RESPONSE_RATEUS) ||
        (played == 3 && response == RATING_RESPONSE_LATER) ||
        (played == 8 && response == RATING_RESPONSE_NO))
        store.Set(Keys::NO_OF_TIMES_PLAYED, 0);
}

void RatingDialog::eventHandler(const std::string& btnTag) {
    auto& store = PrefsStore::Current();
    if (btnTag == "no") {
        store.Set(Keys::RATING_RESPONSE, RATING_RESPONSE_NO);
    } else if (btnTag == "yes") {
        store.Set(Keys::RATING_RESPONSE, RATING_RESPONSE_RATEUS);
    } else if (btnTag == "later") {
        store.Set(Keys::RATING_RESPONSE, RATING_RESPONSE_LATER);
        Invoke("HideDilaog", 0.2f, [this] { HideDilaog(); });
    }
}

void RatingDialog::HideDilaog() {
    if (RateUsDilog) RateUsDilog->SetActive(false);
}
