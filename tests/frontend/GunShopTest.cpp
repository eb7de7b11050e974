#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/GunSelection.h"
#include "frontend/gun_new_selection.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/services/Application.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "state/MenuChoices.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/SceneFixture.h"

namespace {

class GunShop : public SceneFixture {
  protected:
    void Open() {
        world().LoadNow(Scenes::kGunSelection);
        Step();
        shop = GameObject::FindObjectOfType<gun_new_selection>();
        ASSERT_NE(shop, nullptr);
    }
    // Which gun models are on show, as their names.
    std::vector<std::string> ShownGuns() {
        std::vector<std::string> shown;
        for (const auto& model : shop->rikssha_modles->children())
            if (model->activeSelf()) shown.push_back(model->name);
        return shown;
    }
    static PrefsStore& Store() { return PrefsStore::Current(); }

    gun_new_selection* shop = nullptr;
};

TEST_F(GunShop, CleanStoreShowsTheFreeGunReadyToPlayAndTheBalance) {
    Open();
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_0"});
    EXPECT_TRUE(Shown("select_btn"));
    EXPECT_FALSE(Shown("buy"));
    EXPECT_TRUE(Shown("owned"));
    EXPECT_FALSE(Shown("price_parent"));
    EXPECT_EQ(Inspect("Canvas/coins"), "@ Canvas/coins active=1 text=' 0'");
    EXPECT_TRUE(Shown("specification_0"));
    ASSERT_EQ(Run("click open_link\n"), "");
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), shop->link_);
}

TEST_F(GunShop, CarouselWrapsBothWaysAndOffersAnUnownedGunForSale) {
    Open();
    ASSERT_EQ(Run("click left\n"), "");  // from gun 0 to the last gun
    EXPECT_EQ(gun_new_selection::counter, 5);
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_5"});
    EXPECT_TRUE(Shown("buy"));
    EXPECT_FALSE(Shown("select_btn"));
    EXPECT_TRUE(Shown("price_parent"));
    EXPECT_FALSE(Shown("owned"));
    EXPECT_EQ(Inspect("price_5"), "@ Canvas/price_parent/price_5 active=1 text='3000'");
    EXPECT_TRUE(Shown("specification_5"));
    EXPECT_FALSE(Shown("specification_0"));

    Debug::ClearCaptured();
    ASSERT_EQ(Run("click right\n"), "");  // from the last gun back to gun 0: no count line
    EXPECT_EQ(gun_new_selection::counter, 0);
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_0"});
    EXPECT_TRUE(Shown("select_btn"));
    EXPECT_FALSE(Shown("buy"));
    ASSERT_EQ(Run("click right\nclick right\n"), "");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"counter values1", "counter values2"}));
    ASSERT_EQ(Run("click left\n"), "");
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_1"});
}

TEST_F(GunShop, BalanceEqualToThePriceBuysTheGunForGood) {
    Store().Set(Keys::mycoins, 300);
    Open();
    ASSERT_EQ(Run("click right\nclick right\n"), "");
    ASSERT_EQ(Inspect("price_2"), "@ Canvas/price_parent/price_2 active=1 text='300'");
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click buy\nframes 1\n"), "");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"300", "counter values2"}));
    EXPECT_EQ(Store().Get(Keys::mycoins), 0);
    EXPECT_EQ(Store().GetInt("Vehicle3"), 1);
    EXPECT_EQ(Inspect("Canvas/coins"), "@ Canvas/coins active=1 text=' 0'");
    EXPECT_TRUE(Shown("owned"));
    EXPECT_TRUE(Shown("select_btn"));
    EXPECT_FALSE(Shown("buy"));

    // Away and back, and on a later visit: still owned.
    ASSERT_EQ(Run("click right\nclick left\n"), "");
    EXPECT_TRUE(Shown("owned"));
    EXPECT_FALSE(Shown("buy"));
    Open();
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_2"});  // the chosen gun, on show
    EXPECT_TRUE(Shown("select_btn"));
    EXPECT_FALSE(Shown("buy"));
}

TEST_F(GunShop, OneCoinShortChangesNothing) {
    Store().Set(Keys::mycoins, 299);
    Open();
    ASSERT_EQ(Run("click right\nclick right\n"), "");
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click buy\nframes 1\n"), "");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"299", "counter values2", "not enough price"}));
    EXPECT_EQ(Store().Get(Keys::mycoins), 299);
    EXPECT_EQ(Store().GetInt("Vehicle3"), 0);
    EXPECT_TRUE(Shown("buy"));
    EXPECT_TRUE(Shown("price_parent"));
}

TEST_F(GunShop, PriceLabelThatIsNoPlainIntegerRefusesThePurchaseWithOneWarning) {
    for (const std::string bad : {"", "3OO", "-5", "300 coins", "99999999999", " "}) {
        SCOPED_TRACE("'" + bad + "'");
        Restart();
        Store().Set(Keys::mycoins, 5000);
        Open();
        ASSERT_EQ(Run("click right\n"), "");
        shop->price[1]->text = bad;
        const size_t warnings = Debug::Warnings().size();
        ASSERT_EQ(Run("click buy\nframes 1\n"), "");
        ASSERT_EQ(Debug::Warnings().size(), warnings + 1);
        EXPECT_NE(Debug::Warnings().back().find("gun 1 not bought"), std::string::npos)
            << Debug::Warnings().back();
        EXPECT_EQ(Store().Get(Keys::mycoins), 5000);
        EXPECT_EQ(Store().GetInt("Vehicle2"), 0);
        EXPECT_TRUE(Shown("buy"));
    }
}

TEST_F(GunShop, PlainIntegers) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : std::vector<Case>{{"300", 300},
                                           {" 300 ", 300},
                                           {"0", 0},
                                           {"2147483647", 2147483647},
                                           {"2147483648", -1},
                                           {"+3", -1},
                                           {"3.5", -1},
                                           {"3 3", -1},
                                           {"\t3", -1}}) {
        EXPECT_EQ(gun_new_selection::PlainInteger(c.text), c.value) << c.text;
    }
}

TEST_F(GunShop, GunZeroAndGunsBeyondFiveCannotBeBought) {
    Store().Set(Keys::mycoins, 100000);
    Open();
    Debug::ClearCaptured();
    shop->buy();  // its button is hidden for gun 0
    EXPECT_EQ(Lines(), (std::vector<std::string>{"100000", "counter values0", "not enough price"}));
    gun_new_selection::counter = 6;
    Debug::ClearCaptured();
    shop->buy();
    EXPECT_EQ(Lines().back(), "not enough price");
    EXPECT_EQ(Store().Get(Keys::mycoins), 100000);
}

TEST_F(GunShop, EveryGunGivenByTheDailyRewardShowsOwned) {
    for (int gun = 1; gun <= 5; ++gun) Store().SetInt(Keys::GunOwned(gun), 1);
    Open();
    for (int gun = 1; gun <= 5; ++gun) {
        SCOPED_TRACE(gun);
        ASSERT_EQ(Run("click right\n"), "");
        EXPECT_TRUE(Shown("owned"));
        EXPECT_TRUE(Shown("select_btn"));
        EXPECT_FALSE(Shown("buy"));
    }
}

TEST_F(GunShop, AChosenGunOutsideTheCarouselIsWarnedAboutAndTheCarouselStartsAgain) {
    gun_new_selection::counter = 9;
    Open();
    ASSERT_FALSE(Debug::Warnings().empty());
    EXPECT_NE(Debug::Warnings().back().find("chosen gun 9"), std::string::npos);
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_0"});
    ASSERT_EQ(Run("click left\n"), "");
    EXPECT_EQ(gun_new_selection::counter, 5);
    gun_new_selection::counter = -3;
    ASSERT_EQ(Run("click right\n"), "");
    EXPECT_EQ(gun_new_selection::counter, 0);
}

TEST_F(GunShop, PlayGoesThroughTheLoadingOverlayIntoTheHuntWithTheChosenGun) {
    Store().Set(Keys::mycoins, 300);
    Open();
    ASSERT_EQ(Run("click right\nclick buy\nclick select_btn\n"), "");
    EXPECT_TRUE(Shown("loading"));
    ASSERT_EQ(Run("wait 1.5\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGunSelection);
    ASSERT_EQ(Run("wait 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGameplay);
    EXPECT_EQ(MenuChoices::counter, 1);
}

TEST_F(GunShop, BackGoesToTheLevelList) {
    Open();
    ASSERT_EQ(Run("click back_btn\nframes 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kLevelSelect);
}

// Whatever a player taps with a gun not bought on show, the hunt does not
// start: every shown button of the shop, tapped once, with the first and the
// last gun not bought.
TEST_F(GunShop, NoButtonStartsTheHuntWithAGunNotBought) {
    Store().Set(Keys::mycoins, 100);  // less than any gun costs
    Open();
    std::vector<std::string> buttons;
    for (Button* b : GameObject::FindObjectsOfType<Button>(true))
        buttons.push_back(b->gameObject()->Path());
    ASSERT_FALSE(buttons.empty());
    for (int gun : {1, 5})
        for (const std::string& button : buttons) {
            SCOPED_TRACE("gun " + std::to_string(gun) + ", " + button);
            Restart();
            Store().Set(Keys::mycoins, 100);
            gun_new_selection::counter = gun;
            Open();
            ASSERT_EQ(ShownGuns(), std::vector<std::string>{"gun_" + std::to_string(gun)});
            GameObject* o = GameObject::Find(button);  // finds shown objects only
            if (!o || !o->activeInHierarchy() || !o->GetComponent<Button>()->interactable) continue;
            ASSERT_EQ(Run("click " + button + "\nwait 3\n"), "");
            EXPECT_NE(SceneManager::GetActiveScene().buildIndex, Scenes::kGameplay);
        }
}

// The look preview is not part of the shop (its Play ignored ownership); the
// component still cycles its material and moves on after its delay.
TEST_F(GunShop, LookPreviewCyclesTheMaterialBothWaysAndMovesOnAfterItsDelay) {
    Open();
    EXPECT_EQ(GameObject::FindObjectOfType<GunSelection>(true), nullptr);
    auto build = [] {
        GameObject* gun = GameObject::Create("gun");
        gun->AddComponent<Renderer>();
        GameObject::Create("barrel", gun)->AddComponent<Renderer>();
        GameObject* strip = GameObject::Create("GunSelection");
        strip->SetActive(false);
        auto* preview = strip->AddComponent<GunSelection>();
        preview->gun = gun;
        for (int k = 0; k < 6; ++k) preview->new_texures.push_back("gun_" + std::to_string(k));
        GameObject* loading = GameObject::Create("loading_1", strip);
        loading->SetActive(false);
        preview->loading = loading;
        strip->SetActive(true);
        return preview;
    };
    GunSelection* preview = build();
    EXPECT_EQ(GunSelection::instnace.get(), preview);
    GameObject* gun = preview->gun.Get();
    auto material = [gun] {
        return gun->GetComponent<Renderer>()->material + "/" +
               gun->GetChild(0)->GetComponent<Renderer>()->material;
    };
    preview->LeftFun();
    EXPECT_EQ(material(), "gun_5/gun_5");
    preview->RightFun();
    EXPECT_EQ(material(), "gun_0/gun_0");
    preview->RightFun();
    EXPECT_EQ(material(), "gun_1/gun_1");

    preview->select_btn();
    EXPECT_TRUE(Shown("loading_1"));
    ASSERT_EQ(Run("wait 1.9\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGunSelection);
    ASSERT_EQ(Run("wait 0.2\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGameplay);

    Restart();
    Open();
    build()->back_btn();
    ASSERT_EQ(Run("wait 2.1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kLevelSelect);
}

}  // namespace
