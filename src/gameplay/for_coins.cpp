#include "gameplay/for_coins.h"

#include <charconv>
#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Debug.h"
#include "platform/store/PrefsStore.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Time.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/PrefsKeys.h"

namespace {

constexpr int kLevelReward = 200;

// Minutes to at most 7 significant digits, no trailing zeros: 90 s is 1.5, 100 s 1.666667.
std::string Minutes(float seconds) {
    char buf[32];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, seconds / 60.0f, std::chars_format::general, 7);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

// Entry n - 1 of a scene table, or null with a warning naming the table.
template <class T>
const T* Entry(const std::vector<T>& table, const char* name, int n) {
    if (n >= 1 && static_cast<size_t>(n) <= table.size()) return &table[n - 1];
    Debug::Warn("for_coins: " + std::string(name) + " index " + std::to_string(n - 1) +
                " is out of range (" + std::to_string(table.size()) + " entries)");
    return nullptr;
}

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
    const std::vector<int>* weights = nullptr;
    const char* name = "";
    switch (ModeSelection::Current().mode_index) {
        case 0:
            weights = &levels.weight;
            name = "weight";
            break;
        case 1:
            weights = &levels.weight_new;
            name = "weight_new";
            break;
        case 2:
            weights = &levels.weight_safari;
            name = "weight_safari";
            break;
        default:
            return;  // free hunting has no trophy weight
    }
    const int* kg = Entry(*weights, name, n);
    if (!kg) return;
    if (!weight) {
        Debug::Warn("for_coins: weight has no Text");
        return;
    }
    weight->text = " " + std::to_string(*kg) + " KG";
    Debug::Log("weight" + weight->text);
}

void for_coins::OnEnable() {
    if (win) StartCoroutine(ResumeTime());
    instance = std::static_pointer_cast<for_coins>(shared_from_this());

    const int n = GameManager::Instance().CurrentLevel;
    LevelManager* levels = LevelManager::Instance();
    if (levels)
        ShowWeight(*levels, n);
    else
        Debug::Warn("for_coins: no LevelManager in the scene");

    auto& store = PrefsStore::Current();
    store.Set(Keys::mycoins, SaturatingAdd(store.Get(Keys::mycoins), kLevelReward));
    const int balance = store.Get(Keys::mycoins);
    SetNumber(total_coinss, "total_coinss", std::to_string(balance));
    SetNumber(coins, "coins", std::to_string(kLevelReward));

    // Kills and time come from the deer jungle table whatever the mode.
    if (const Level_Data* level = levels ? Entry(levels->Levels, "Levels", n) : nullptr) {
        SetNumber(kill, "kill", std::to_string(level->Objective));
        SetNumber(time, "time", Minutes(level->LevelTime));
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
