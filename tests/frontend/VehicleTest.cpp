/*
 * Drives the vehicle showroom, PlayerSelection, by its buttons, first as a scene of its own and
 * then as a screen of the gun shop. Showroom loads the scene and keeps a pointer to the component,
 * so tests can read its fields or change prices and the position on show. Purchases use the Coins
 * of the Preferences record, which are separate from the main balance mycoins, and ownership is
 * stored under player1, player2 and so on. GunShopShowroom reaches the same component through the
 * shop in safari mode, where Back and Select lead to other scenes.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "frontend/PlayerSelection.h"
#include "frontend/PriceWarning.h"
#include "frontend/gun_new_selection.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/store/PrefsStore.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "state/Selection.h"
#include "support/SceneFixture.h"

namespace {

class Showroom : public SceneFixture {
  protected:
    // The frame after loading lets the showroom fill in its texts before a test reads them.
    void Open() {
        world().LoadNow(Scenes::kVehicleSelection);
        Step();
        showroom = GameObject::FindObjectOfType<PlayerSelection>();
        ASSERT_NE(showroom, nullptr);
    }
    std::string PriceText() { return showroom->price->text; }
    static PrefsStore& Store() { return PrefsStore::Current(); }

    PlayerSelection* showroom = nullptr;
};

TEST_F(Showroom, CleanStoreOwnsVehicleOneWhoseSelectMovesOn) {
    // With nothing stored, opening the showroom itself records vehicle 1 as owned.
    Open();
    EXPECT_EQ(Store().GetInt("player1"), 1);
    EXPECT_EQ(PlayerSelection::PlayerNumber, 1);
    EXPECT_EQ(PriceText(), "Owned");
    EXPECT_FALSE(Shown("lockImage"));
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_EQ(showroom->totalEarning->text, "0");
    EXPECT_TRUE(Shown("specs_0"));

    // Every other vehicle shows its price and the lock, and cannot be chosen.
    for (int vehicle = 2; vehicle <= 4; ++vehicle) {
        SCOPED_TRACE(vehicle);
        ASSERT_EQ(Run("click RightFun\n"), "");
        EXPECT_EQ(PlayerSelection::PlayerNumber, vehicle);
        // Vehicle numbers count from 1, but prices and specs panels from 0: vehicle 3 has
        // prices[2] and specs_2.
        EXPECT_EQ(PriceText(), std::to_string(showroom->prices[vehicle - 1]));
        EXPECT_TRUE(Shown("lockImage"));
        EXPECT_TRUE(Shown("BuyButton"));
        EXPECT_TRUE(Shown("specs_" + std::to_string(vehicle - 1)));
        EXPECT_FALSE(Shown("specs_0"));
        Debug::ClearCaptured();
        ASSERT_EQ(Run("click SelectVehicle\nclick BuyButton\nframes 1\n"), "");
        // The lines come in the order of the clicks: Select refuses a vehicle that is not owned,
        // then Buy refuses for lack of coins. Neither may change the scene.
        EXPECT_EQ(Lines(), (std::vector<std::string>{"Please puy the Bus first",
                                                     "YOU DON HAVE ENOUGH  CASH"}));
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kVehicleSelection);
    }
    // Right from the last vehicle is vehicle 1 again; select goes to the next scene.
    ASSERT_EQ(Run("click RightFun\n"), "");
    EXPECT_EQ(PlayerSelection::PlayerNumber, 1);
    EXPECT_EQ(PriceText(), "Owned");
    ASSERT_EQ(Run("click SelectVehicle\nframes 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kAnimals);
}

TEST_F(Showroom, LeftFromTheFirstVehicleShowsTheLastAndBackGoesToThePreviousScene) {
    Open();
    ASSERT_EQ(Run("click LeftFun\n"), "");
    // The position wraps from 0 to 3, and the vehicle number is one more than the position.
    EXPECT_EQ(showroom->activeObjectIdx, 3);
    EXPECT_EQ(PlayerSelection::PlayerNumber, 4);
    EXPECT_TRUE(Shown("specs_3"));
    ASSERT_EQ(Run("click BackButton\nframes 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGameplay);
}

TEST_F(Showroom, BuyingPaysFromTheRecordsCoinsOnceAndOwnsTheVehicle) {
    // Enough for vehicle 3 once: 1200 - 1000 = 200.
    Preferences::Instance().Coins(1200);
    Open();
    ASSERT_EQ(Run("click RightFun\nclick RightFun\n"), "");  // vehicle 3, 1000
    ASSERT_EQ(PriceText(), "1000");
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click BuyButton\nframes 1\n"), "");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Preferences::Instance().Coins(), 200);
    EXPECT_EQ(Store().Get(Keys::coins), 200);  // saved by the record
    EXPECT_EQ(Store().GetInt("player3"), 1);
    EXPECT_EQ(Store().Get(Keys::mycoins), 0);  // the main balance is another one
    EXPECT_EQ(PriceText(), "Owned");
    EXPECT_EQ(showroom->totalEarning->text, "200");
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("lockImage"));

    // An owned vehicle is not bought again.
    Debug::ClearCaptured();
    // Called directly because the button is hidden for an owned vehicle. The refusal must leave
    // the 200 coins as they are.
    showroom->BuyButton();
    EXPECT_EQ(Lines(), std::vector<std::string>{"YOU DON HAVE ENOUGH  CASH"});
    EXPECT_EQ(Preferences::Instance().Coins(), 200);
    ASSERT_EQ(Run("click SelectVehicle\nframes 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kAnimals);
}

TEST_F(Showroom, AVehiclePricedZeroIsBoughtWithNoCoins) {
    Open();
    // Equal price and balance, 0 and 0, is enough to buy, so the check must not ask for more coins
    // than the price.
    showroom->prices[1] = 0;
    ASSERT_EQ(Run("click RightFun\nclick BuyButton\n"), "");
    EXPECT_EQ(Store().GetInt("player2"), 1);
    EXPECT_EQ(Preferences::Instance().Coins(), 0);
    EXPECT_EQ(PriceText(), "Owned");
}

TEST_F(Showroom, AVehicleWithoutAPriceIsWarnedAboutAndNotSold) {
    Preferences::Instance().Coins(5000);
    Open();
    // Leaves vehicle 1 as the last one with a price. With 5000 coins at hand, the refusal for
    // vehicle 2 cannot be for lack of money.
    showroom->prices.resize(1);
    const size_t warnings = Debug::Warnings().size();
    ASSERT_EQ(Run("click RightFun\n"), "");
    // One warning comes from showing the vehicle and a second from trying to buy it.
    EXPECT_EQ(Debug::Warnings().size(), warnings + 1);
    showroom->BuyButton();
    EXPECT_EQ(Debug::Warnings().size(), warnings + 2);
    EXPECT_EQ(Store().GetInt("player2"), 0);
    EXPECT_EQ(Preferences::Instance().Coins(), 5000);
}

TEST_F(Showroom, CameraGlidesBehindTheVehicleOnShowAndTakesItsTurn) {
    Open();
    GameObject* vehicle = showroom->Players[1].Get();
    // Turned before it is shown, so a camera that kept its old direction would fail the check.
    vehicle->transform.SetEulerAngles({0, 90, 0});
    ASSERT_EQ(Run("click RightFun\n"), "");  // the camera turns like vehicle 2 in that frame
    Transform& camera = showroom->transform();
    EXPECT_LT(glm::distance(camera.Forward(), vehicle->transform.Forward()), 1e-4f);
    // The resting place is 15 units behind the vehicle along the shared view direction, moved by
    // cameraOffset. It is worked out after the click because it uses the camera's new direction.
    const glm::vec3 target =
        vehicle->transform.Position() - camera.Forward() * 15.0f + showroom->cameraOffset;
    const glm::vec3 from = camera.Position();
    // Makes sure there is a real distance to cover; with the camera already in place the glide
    // checks would prove nothing.
    ASSERT_GT(glm::distance(from, target), 5.0f);
    // One frame covers frame time x speed of the way; then it arrives.
    Step();
    // The share of the way covered in one frame. A value of 0.1, for example, would leave the
    // camera a tenth of the way from its start to the target.
    const float t = static_cast<float>(world().fixedStep) * showroom->CameraSpeed;
    EXPECT_LT(glm::distance(camera.Position(), glm::mix(from, target, t)), 1e-3f);
    RunFor(3);
    EXPECT_LT(glm::distance(camera.Position(), target), 1e-2f);

    // A position outside the vehicles leaves the camera where it is, said once.
    const size_t warnings = Debug::Warnings().size();
    // There are four vehicles, so 7 points at none. Half a second is many frames, yet the warning
    // count may rise by just one and the camera must stay put.
    showroom->activeObjectIdx = 7;
    RunFor(0.5);
    EXPECT_EQ(Debug::Warnings().size(), warnings + 1);
    EXPECT_LT(glm::distance(camera.Position(), target), 1e-2f);
    ASSERT_EQ(Run("click RightFun\n"), "");  // starts again from the last vehicle's end
    EXPECT_EQ(PlayerSelection::PlayerNumber, 1);
}

}  // namespace

namespace {

// The showroom as the game reaches it: a screen of the gun shop in safari.
class GunShopShowroom : public Showroom {
  protected:
    // The mode has to be set before the gun shop loads, and the showroom is looked up after the
    // click that opens its screen.
    void OpenInTheShop() {
        ModeSelection::Current().mode_index = Selection::kSafari;
        world().LoadNow(Scenes::kGunSelection);
        Step();
        ASSERT_EQ(Run("click open_showroom\nframes 1\n"), "");
        showroom = GameObject::FindObjectOfType<PlayerSelection>();
        ASSERT_NE(showroom, nullptr);
    }
    // The path starts at the showroom because the gun shop around it has a Canvas of its own.
    static Text* TextOf(const std::string& name) {
        GameObject* o = GameObject::Find("showroom/Canvas/" + name);
        return o ? o->GetComponent<Text>() : nullptr;
    }
    // The warning is told by the colour of the price text, not by its wording.
    static bool Warned() { return TextOf("price")->color == PriceWarning::kWarning; }
};

TEST_F(GunShopShowroom, ShowsItsOwnCreditAndWarnsOfAPriceItCannotPay) {
    // The two balances are far apart on purpose: 600 in the record does not cover vehicle 3 at
    // 1000, while 5000 in mycoins would. Using the wrong one would lose the warning.
    Preferences::Instance().Coins(600);
    Store().Set(Keys::mycoins, 5000);
    OpenInTheShop();
    EXPECT_EQ(Camera::Active(), showroom->gameObject()->GetComponent<Camera>());
    EXPECT_EQ(PlayerSelection::PlayerNumber, 1);
    EXPECT_EQ(PriceText(), "Owned");
    EXPECT_FALSE(Warned());
    EXPECT_EQ(TextOf("balance_caption")->text, "Vehicle credit");
    EXPECT_EQ(TextOf("totalEarning")->text, "600");  // the record's Coins, not "mycoins"

    ASSERT_EQ(Run("click RightFun\nframes 1\n"), "");  // 500
    EXPECT_FALSE(Warned());
    ASSERT_EQ(Run("click RightFun\nframes 1\n"), "");  // 1000
    EXPECT_TRUE(Warned());
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click BuyButton\nframes 1\n"), "");
    EXPECT_EQ(Lines(), std::vector<std::string>{"YOU DON HAVE ENOUGH  CASH"});
    EXPECT_EQ(PriceText(), "1000");
    EXPECT_TRUE(Shown("BuyButton"));

    ASSERT_EQ(Run("click LeftFun\nclick BuyButton\nframes 1\n"), "");  // vehicle 2 for 500
    // Vehicle 2 costs 500, so 600 - 500 = 100 is left, and mycoins is untouched.
    EXPECT_EQ(Preferences::Instance().Coins(), 100);
    EXPECT_EQ(Store().GetInt("player2"), 1);
    EXPECT_EQ(Store().Get(Keys::mycoins), 5000);
    EXPECT_EQ(TextOf("totalEarning")->text, "100");
    EXPECT_EQ(PriceText(), "Owned");
    EXPECT_FALSE(Warned());
    // Left from vehicle 2 goes to 1 and then wraps to 4, whose price of 2000 is beyond the
    // remaining 100.
    ASSERT_EQ(Run("click LeftFun\nclick LeftFun\nframes 1\n"), "");  // vehicle 4, 2000
    EXPECT_TRUE(Warned());
}

// Shown again, the screen starts from vehicle 1 in every part: the number, the
// label, the panel and the vehicle the camera goes to.
TEST_F(GunShopShowroom, OpenedAgainItStartsFromVehicleOne) {
    OpenInTheShop();
    ASSERT_EQ(Run("click RightFun\nclick RightFun\nframes 1\n"), "");
    // Makes sure the screen has really moved away from vehicle 1, or the checks after reopening
    // would pass without a reset.
    ASSERT_EQ(PlayerSelection::PlayerNumber, 3);
    ASSERT_EQ(Run("click close_showroom\nframes 1\n"), "");
    // Closing the showroom brings the gun shop's own screen back.
    EXPECT_TRUE(Shown("Canvas/select_btn"));
    ASSERT_EQ(Run("click open_showroom\nframes 1\n"), "");
    EXPECT_EQ(PlayerSelection::PlayerNumber, 1);
    // Read through the pointer found at the first opening, so the test relies on the screen being
    // hidden and shown again, not rebuilt.
    EXPECT_EQ(showroom->activeObjectIdx, 0);
    EXPECT_EQ(PriceText(), "Owned");
    EXPECT_TRUE(Shown("specs_0"));
    EXPECT_FALSE(Shown("specs_2"));
}

TEST_F(GunShopShowroom, BackGoesToTheLevelListAndSelectIntoTheHuntWithTheGunOnShow) {
    Store().SetInt(Keys::GunOwned(4), 1);
    // The gun on show is set before the shop opens and has to be owned, so that it can be taken
    // into the hunt.
    gun_new_selection::counter = 4;
    OpenInTheShop();
    ASSERT_EQ(Run("click BackButton\nframes 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kLevelSelect);

    // Back has left the shop, so the second half starts afresh and stores the gun and the counter
    // again.
    Restart();
    Store().SetInt(Keys::GunOwned(4), 1);
    gun_new_selection::counter = 4;
    OpenInTheShop();
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click RightFun\nclick SelectVehicle\nframes 1\n"), "");  // not owned
    EXPECT_EQ(Lines(), std::vector<std::string>{"Please puy the Bus first"});
    // The refusal must keep the player in the shop; vehicle 1, which is owned, then lets Select go
    // on.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGunSelection);
    ASSERT_EQ(Run("click LeftFun\nclick SelectVehicle\nframes 1\n"), "");
    // In the shop, Select loads the hunt, where the showroom on its own goes to kAnimals.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGameplay);
    // Choosing a vehicle must not disturb the gun chosen before it.
    EXPECT_EQ(gun_new_selection::counter, 4);
}

}  // namespace
