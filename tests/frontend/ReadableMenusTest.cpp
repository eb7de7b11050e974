// What the menus show the player at a glance: a coin beside every balance,
// the daily reward's amounts and ticks, which settings are on, and level
// numbers that read.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "frontend/LevelSelect.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Clock.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/LevelContent.h"
#include "scenes/ShopContent.h"
#include "state/ModeSelection.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/SceneFixture.h"

namespace {

using namespace std::chrono;

bool Overlap(const Widget::Rect& a, const Widget::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

constexpr const char* kCards = "Canvas/daily_reward_panel/btn_pos/reward_btn_";

class ReadableMenus : public SceneFixture {
  protected:
    void Open(int scene, const std::string& script = "frames 2\n") {
        SceneManager::LoadScene(scene);
        ASSERT_EQ(Run(script), "");
        ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, scene);
    }
    static Text* TextOf(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        return o ? o->GetComponent<Text>() : nullptr;
    }
};

// Every balance the menus show carries a coin drawn beside the number, not
// over it.
TEST_F(ReadableMenus, EveryBalanceHasACoinBesideIt) {
    struct Case {
        int scene;
        const char* script;
        const char* balance;
    } cases[] = {
        {Scenes::kMainMenu, "frames 2\n", "Canvas/mainmenu_/coins"},
        {Scenes::kMainMenu, "frames 2\nclick open_store_\nframes 1\n", "Canvas/store_/coins1"},
        {Scenes::kModeSelection, "frames 2\n", "Canvas/coins"},
        {Scenes::kLevelSelect, "frames 2\n", "Canvas/coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        Restart();
        PrefsStore::Current().Set(Keys::mycoins, 1234);
        Open(c.scene, c.script);
        Text* text = TextOf(c.balance);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(Shown(c.balance));
        EXPECT_EQ(text->text, " 1234");
        GameObject* coin = text->gameObject()->FindChild("coin");
        ASSERT_NE(coin, nullptr);
        EXPECT_TRUE(coin->activeInHierarchy());
        const Image* icon = coin->GetComponent<Image>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->sprite, "coin");
        EXPECT_FALSE(Overlap(icon->rect, text->rect));
        EXPECT_LT(icon->rect.x, text->rect.x) << "the coin comes first";
        EXPECT_GE(icon->rect.w, 24.0f);
    }
}

// Each card shows its day's coins from the content file; a tick marks every
// day claimed so far, also the days an earlier session claimed.
TEST_F(ReadableMenus, DailyRewardCardsShowTheirCoinsAndTickClaimedDays) {
    const auto coins = ShopContent::Load(AssetPath("shop.json")).dailyRewards;
    auto ticks = [this] {
        std::string s;
        for (int d = 1; d <= 7; ++d)
            s += Shown(kCards + std::to_string(d) + "/claimed") ? "v" : ".";
        return s;
    };
    const Clock::TimePoint now = sys_days(year(2026) / December / 24) + hours(6);
    Clock::Set(now);
    // Day 3 claimed a day and an hour ago.
    PrefsStore::Current().SetInt("LastReward", 3);
    PrefsStore::Current().SetString("LastRewardTime", Clock::ToRoundTrip(now - hours(25)));
    PrefsStore::Current().Set(Keys::save_indes, 3);
    Open(Scenes::kMainMenu, "frames 2\nclick open_daily_reward_panel\nframes 1\n");

    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        const std::string card = kCards + std::to_string(d);
        Text* amount = TextOf(card + "/amount");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->text, " " + std::to_string(coins[static_cast<size_t>(d - 1)]));
        EXPECT_TRUE(Shown(card + "/amount"));
        EXPECT_TRUE(Shown(card + "/coin"));
        EXPECT_EQ(TextOf(card + "/Label")->text, "Day " + std::to_string(d));
    }
    EXPECT_TRUE(Shown(kCards + std::string("7/guns")));
    EXPECT_EQ(ticks(), "vvv....");

    ASSERT_EQ(Run("click reward_btn\nframes 1\n"), "");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::save_indes), 4);
    EXPECT_EQ(ticks(), "vvvv...");
}

// Of each pair of settings buttons, the one in effect is marked, whichever
// way it was set; the sensitivity slider shows its value.
TEST_F(ReadableMenus, SettingsMarkTheChoiceInEffectAndShowTheSensitivity) {
    Open(Scenes::kMainMenu, "frames 2\nclick open_setting_\nframes 1\n");
    auto marks = [this] {
        std::string s;
        for (const char* b : {"for_music_on", "for_music_off", "for_sound_on", "for_sound_off"})
            s += Shown(std::string(b) + "/on") ? "1" : "0";
        return s;
    };
    EXPECT_EQ(marks(), "1010");
    EXPECT_EQ(TextOf("for_slider_value")->text, "2.0");

    ASSERT_EQ(Run("click for_music_off\nframes 1\n"), "");
    EXPECT_EQ(marks(), "0110");
    ASSERT_EQ(Run("click for_sound_off\nframes 1\n"), "");
    EXPECT_EQ(marks(), "0101");
    ASSERT_EQ(Run("click for_music_on\nclick for_sound_on\nframes 1\n"), "");
    EXPECT_EQ(marks(), "1010");

    ASSERT_EQ(Run("slide for_slider 4.3\nframes 1\n"), "");
    EXPECT_EQ(TextOf("for_slider_value")->text, "4.3");
    ASSERT_EQ(Run("slide for_slider 0.5\nframes 1\n"), "");
    EXPECT_EQ(TextOf("for_slider_value")->text, "0.5");
}

// An open level's number is large and drawn in full ink on the button's face
// with nothing over it; a locked one's stays below its padlock.
TEST_F(ReadableMenus, LevelNumbersAreLargeAndClear) {
    PrefsStore::Current().Set(Keys::level_new, 3);
    ModeSelection::Current().mode_index = 1;
    ModeSelection::Current().index_envirnment = 0;
    Open(Scenes::kLevelSelect, "frames 2\n");
    const auto& buttons = LevelSelect::instance->Buttons(2);
    ASSERT_GE(buttons.size(), 4u);
    for (size_t k = 0; k < buttons.size(); ++k) {
        SCOPED_TRACE(k + 1);
        Button* b = buttons[k].Get();
        GameObject* o = b->gameObject();
        Text* number = o->GetChild(0)->GetComponent<Text>();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text, std::to_string(k + 1));
        EXPECT_GE(number->fontSize, 48);
        EXPECT_EQ(number->color.w, 1.0f);
        const bool open = k < 3;
        EXPECT_EQ(b->interactable, open);
        EXPECT_EQ(o->GetChild(o->childCount() - 1)->activeSelf(), !open) << "the lock";
        if (!open) continue;
        // Over the number only rims and see-through marks.
        for (Image* image : o->GetComponentsInChildren<Image>()) {
            if (!image->gameObject()->activeInHierarchy() || !Overlap(image->rect, number->rect))
                continue;
            const bool rim = image->sprite == "frame" || image->sprite == "current_level";
            EXPECT_TRUE(rim || image->color.w <= 0.5f) << image->gameObject()->Path();
        }
    }
}

}  // namespace
