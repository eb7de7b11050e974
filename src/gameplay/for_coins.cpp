/*
 * Pays the reward for a level when the panel is enabled and fills in the panel's texts. OnEnable
 * drives it: it publishes the instance, shows the weight, adds the reward to the stored balance,
 * then shows balance, reward and the level's table row. The current level number and the selected
 * set pick the rows. A missing object, Text or row leaves just its own text unchanged, so the
 * credit does not depend on the display.
 */
#include "gameplay/for_coins.h"

#include <charconv>
#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Debug.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Time.h"
#include "platform/store/PrefsStore.h"
#include "state/GameManager.h"
#include "state/PrefsKeys.h"
#include "state/Selection.h"
#include "state/TableEntry.h"

namespace {

constexpr int kLevelReward = 200;

// Minutes to at most 7 significant digits, no trailing zeros: 90 s is 1.5, 100 s 1.666667.
std::string Minutes(float seconds) {
    char buf[32];
    // to_chars ignores the locale, so the decimal point is always a dot. It writes no terminator,
    // hence the string built from buf to end.
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, seconds / 60.0f, std::chars_format::general, 7);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

// One warning covers both a null object and an object without a Text; field only names it in the
// log. Callers must check for null.
Text* TextOn(const Ref<GameObject>& object, const char* field) {
    Text* text = object ? object->GetComponent<Text>() : nullptr;
    if (!text) Debug::Warn("for_coins: " + std::string(field) + " has no Text");
    return text;
}

void SetNumber(const Ref<GameObject>& object, const char* field, const std::string& number) {
    if (Text* text = TextOn(object, field)) text->text = " " + number;
}

}  // namespace

void for_coins::ShowWeight(const LevelManager& levels, int n) {
    const auto set = Selection::SelectedSet();
    if (!set) return;  // free hunting has no trophy weight
    // One weight table per mode, for both environments.
    const std::vector<int>* weights[] = {&levels.weight, &levels.weight_new, &levels.weight_safari};
    // Both arrays are indexed by the mode's numeric value, so their order must match the mode enum
    // and each other.
    const char* names[] = {"for_coins: weight", "for_coins: weight_new",
                           "for_coins: weight_safari"};
    const auto mode = static_cast<size_t>(Selection::ModeOf(*set));
    const int* kg = Entry(*weights[mode], n, names[mode]);
    if (!kg) return;
    if (!weight) {
        Debug::Warn("for_coins: weight has no Text");
        return;
    }
    weight->text = " " + std::to_string(*kg) + " KG";
    Debug::Log("weight" + weight->text);
}

void for_coins::OnEnable() {
    // The panel must stay active through the wait: deactivating it stops the sequence before
    // timeScale is set.
    if (win) StartCoroutine(ResumeTime());
    instance = std::static_pointer_cast<for_coins>(shared_from_this());

    const int n = GameManager::Instance().CurrentLevel;
    LevelManager* levels = LevelManager::Instance();
    if (levels)
        ShowWeight(*levels, n);
    else
        Debug::Warn("for_coins: no LevelManager in the scene");

    auto& store = PrefsStore::Current();
    // Runs on each enable, so opening the panel again credits again. A stored 1000 becomes 1200,
    // and the texts show the value read back from the store.
    store.Set(Keys::mycoins, SaturatingAdd(store.Get(Keys::mycoins), kLevelReward));
    const int balance = store.Get(Keys::mycoins);
    SetNumber(total_coinss, "total_coinss", std::to_string(balance));
    SetNumber(coins, "coins", std::to_string(kLevelReward));

    // Kills and time of the level just played, from its own set's table.
    if (const auto set = Selection::SelectedSet(); levels && set) {
        const auto name =
            std::string("for_coins: ") + LevelManager::kTableNames[static_cast<size_t>(*set)];
        if (const Level_Data* level = Entry(levels->SelectedTable(), n, name)) {
            SetNumber(kill, "kill", std::to_string(level->Objective));
            SetNumber(time, "time", Minutes(level->LevelTime));
        }
    }

    Debug::Log("total cash " + std::to_string(balance));
    Debug::Log("level " + std::to_string(n));
}

Sequence for_coins::ResumeTime() {
    // Real time: the level flow froze game time for the panel.
    co_await WaitForSecondsRealtime(0.2);
    Time::timeScale = 1;
}

void for_coins::for_banner() {
    ShowAds* ads = banner_object ? banner_object->GetComponent<ShowAds>() : nullptr;
    if (!ads) {
        Debug::Warn("for_coins: banner_object has no ShowAds");
        return;
    }
    ads->SetEnabled(true);
}

void for_coins::References(RefVisitor& v) {
    v(weight);
    v(coins);
    v(kill);
    v(time);
    v(total_coinss);
    v(loading_fake);
    v(banner_object);
}
