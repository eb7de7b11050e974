/*
 * Lets the player browse guns, buy them with mycoins and bring up the loading overlay. right and
 * left move counter and call ShowGun, which shows that gun's model, price and specification;
 * ApplyOwnership then swaps the buy button for the select button if the gun is owned. Update
 * derives price_parent and owned from the buy button's active state, so they follow whichever
 * method set it. buy reads the cost from the price label's text, which makes that label data as
 * well as display.
 */
#include "frontend/gun_new_selection.h"

#include <charconv>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/PrintableText.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/store/PrefsStore.h"
#include "state/PrefsKeys.h"

namespace {

constexpr int kFirstBought = 1;  // gun 0 is free
constexpr int kLastBought = 5;   // guns 1 to 5 have ownership keys

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowChild(const Ref<GameObject>& parent, int k, bool shown) {
    if (!parent) return;
    if (GameObject* child = parent->GetChild(static_cast<size_t>(k))) child->SetActive(shown);
}

bool Owned(int gun) {
    return PrefsStore::Current().GetInt(Keys::GunOwned(gun), Keys::kGunOwnedAbsent) > 0;
}

}  // namespace

// Accepts digits with optional spaces around them and gives -1 for other text: " 250 " is 250,
// while "", "+5" and "2 50" are -1.
int gun_new_selection::PlainInteger(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return -1;
    const size_t last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin < '0' || *begin > '9') return -1;  // no sign: a price is never negative
    int value = 0;
    auto [stop, ec] = std::from_chars(begin, end, value);
    // Parsing "12a" succeeds with 12 but stops at the letter, hence the test that the end was
    // reached. A number too large for int comes back as an error and also gives -1.
    return ec == std::errc() && stop == end ? value : -1;
}

int gun_new_selection::GunCount() const {
    return rikssha_modles ? static_cast<int>(rikssha_modles->childCount()) : 0;
}

void gun_new_selection::References(RefVisitor& v) {
    v(rikssha_modles);
    v(specification);
    v(price);
    v(buy_btn);
    v(sel_btn);
    v(price_parent);
    v(owned);
    v(coins);
    v(loading);
    v(rightbtn);
    v(leftbtn);
    v(loading_back);
    v(nos_sound);
}

// With 6 guns, 4 becomes 5, and 5 wraps to 0.
void gun_new_selection::right() {
    const int count = GunCount();
    if (count <= 0) {
        Debug::Warn("gun_new_selection: no guns under rikssha_modles to move through");
        return;
    }
    // A position kept from a scene with more guns starts again at gun 0.
    if (counter >= 0 && counter < count - 1) {
        counter += 1;
        Debug::Log("counter values" + std::to_string(counter));
    } else {
        counter = 0;
    }
    ShowGun();
}

void gun_new_selection::left() {
    const int count = GunCount();
    if (count <= 0) {
        Debug::Warn("gun_new_selection: no guns under rikssha_modles to move through");
        return;
    }
    // With 6 guns, 3 becomes 2, while 0 or a position outside the list goes to 5.
    if (counter <= 0 || counter > count - 1)
        counter = count - 1;
    else
        counter -= 1;
    ShowGun();
}

void gun_new_selection::ShowGun() {
    const int count = GunCount();
    for (int k = 0; k < count; ++k) {
        ShowChild(rikssha_modles, k, false);
        // The count comes from the models, and price may be shorter, so its size is tested before
        // indexing.
        if (k < static_cast<int>(price.size()) && price[k])
            price[k]->gameObject()->SetActive(false);
        ShowChild(specification, k, false);
    }
    if (counter < 0 || counter >= count) {
        Debug::Warn("gun_new_selection: gun " + std::to_string(counter) + " is not one of the " +
                    std::to_string(count) + " guns; nothing shown");
    } else {
        ShowChild(rikssha_modles, counter, true);
        if (counter < static_cast<int>(price.size()) && price[counter])
            price[counter]->gameObject()->SetActive(true);
        ShowChild(specification, counter, true);
    }
    // Gun 0 is free and gets the select button at once; a higher gun starts with the buy button
    // until its ownership has been looked up.
    Show(buy_btn, counter > 0);
    Show(sel_btn, counter <= 0);
    // At once rather than next frame, so an owned gun never offers its buy button.
    ApplyOwnership();
}

void gun_new_selection::ApplyOwnership() {
    // The range is tested first, so the store is asked only about guns that have an ownership key.
    if (counter < kFirstBought || counter > kLastBought || !Owned(counter)) return;
    Show(buy_btn, false);
    Show(sel_btn, true);
}

void gun_new_selection::Update() {
    // A missing buy button counts as not buying, which shows owned and hides price_parent.
    const bool buying = buy_btn && buy_btn->activeSelf();
    Show(price_parent, buying);
    Show(owned, !buying);
    if (coins) coins->text = " " + std::to_string(PrefsStore::Current().Get(Keys::mycoins));
    // Repeated here so that a gun whose key is stored while this screen is up, as the day 7 reward
    // does, changes its button without a move.
    ApplyOwnership();
}

void gun_new_selection::buy() {
    // The balance is the stored one the label shows; a label may lag a frame.
    PrefsStore& store = PrefsStore::Current();
    const int balance = store.Get(Keys::mycoins);
    Debug::Log(std::to_string(balance));
    Debug::Log("counter values" + std::to_string(counter));
    if (counter < kFirstBought || counter > kLastBought) {
        Debug::Log("not enough price");
        return;
    }
    const Text* label = counter < static_cast<int>(price.size()) ? price[counter].Get() : nullptr;
    const int cost = label ? PlainInteger(label->text) : -1;
    // A missing or unreadable label stops the purchase here, before the balance is compared. A
    // label of "0" passes and costs nothing.
    if (cost < 0) {
        Debug::Warn("gun_new_selection: gun " + std::to_string(counter) + " not bought: " +
                    (label ? "its price label '" + EscapedPiece(label->text, kQuotedChars, '\'') +
                                 "' is not a plain integer"
                           : std::string("it has no price label")));
        return;
    }
    if (balance < cost) {
        Debug::Log("not enough price");
        return;
    }
    store.SetInt(Keys::GunOwned(counter), 1);
    // Cannot go below zero, since a balance under the cost has already returned: 500 with a cost
    // of 300 leaves 200.
    store.Set(Keys::mycoins, balance - cost);
    // Swaps the buttons at once; price_parent and owned follow in the next Update.
    Show(buy_btn, false);
    Show(sel_btn, true);
}

void gun_new_selection::select_btn() {
    if (!loading) {
        Debug::Warn("gun_new_selection: no loading overlay to play through");
        return;
    }
    // The scene change is not made here; this only activates the overlay object.
    loading->SetActive(true);
}

void gun_new_selection::back_btn() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex - 1);
}

void gun_new_selection::open_link(const std::string& link) {
    Application::OpenURL(link);
}
