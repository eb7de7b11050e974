/*
 * Drives the gun shop scene with scripted clicks and checks what is on show, what is stored, what
 * is logged and which scene follows. A typical test puts coins or ownership into the store, calls
 * Open() to load the shop, plays a script through Run(), whose empty result means the script went
 * through, and then reads the screen back. The gun on show is held in the static
 * gun_new_selection::counter, which outlives a reload of the scene. Loops therefore call Restart()
 * first, then set store, mode and counter, and call Open() last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/GunSelection.h"
#include "frontend/PriceWarning.h"
#include "frontend/gun_new_selection.h"
#include "gameplay/Gun.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/services/Application.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/MenuChoices.h"
#include "state/ModeSelection.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "state/Selection.h"
#include "support/SceneFixture.h"

namespace {

class GunShop : public SceneFixture {
  protected:
    // Loads the shop directly, without going through the menus, and steps once before looking the
    // component up. It leaves the store and the static counter alone, so a second call acts as a
    // later visit by the same player. A failed ASSERT in here returns from this helper only, not
    // from the test that called it.
    void Open() {
        world().LoadNow(Scenes::kGunSelection);
        Step();
        shop = GameObject::FindObjectOfType<gun_new_selection>();
        ASSERT_NE(shop, nullptr);
    }
    // Which gun models are on show, as their names.
    std::vector<std::string> ShownGuns() {
        // Every active model is collected, in child order, so comparing with a one-name list also
        // proves that no second gun is on show.
        std::vector<std::string> shown;
        for (const auto& model : shop->rikssha_modles->children())
            if (model->activeSelf()) shown.push_back(model->name);
        return shown;
    }
    static PrefsStore& Store() { return PrefsStore::Current(); }
    // Null both when nothing is found at the path and when the object has no Text. Find sees shown
    // objects only, so a label has to be on show before its text or rect can be read.
    static Text* TextOf(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        return o ? o->GetComponent<Text>() : nullptr;
    }
    // The colour must equal the warning colour exactly. A label that is not found counts as not
    // warned.
    static bool Warned(const std::string& path) {
        Text* t = TextOf(path);
        return t && t->color == PriceWarning::kWarning;
    }

    // Set by Open() and belongs to the scene loaded there; after Restart() or a change of scene it
    // needs another Open() before use.
    gun_new_selection* shop = nullptr;
};

TEST_F(GunShop, CleanStoreShowsTheFreeGunReadyToPlayAndTheBalance) {
    Open();
    // Gun 0 needs no ownership entry: with an empty store it already shows as owned and can be
    // selected.
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_0"});
    EXPECT_TRUE(Shown("select_btn"));
    EXPECT_FALSE(Shown("buy"));
    EXPECT_TRUE(Shown("owned"));
    EXPECT_FALSE(Shown("price_parent"));
    // The leading space is part of the balance label's text, so the comparison has to keep it.
    EXPECT_EQ(Inspect("Canvas/coins"), "@ Canvas/coins active=1 text=' 0'");
    EXPECT_TRUE(Shown("specification_0"));
    ASSERT_EQ(Run("click open_link\n"), "");
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), shop->link_);
}

TEST_F(GunShop, CarouselWrapsBothWaysAndOffersAnUnownedGunForSale) {
    Open();
    // Six guns, numbered 0 to 5: one step left of 0 lands on 5.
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
    // The log was cleared before the wrap to gun 0, so a line written by that step would stand in
    // front of these two.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"counter values1", "counter values2"}));
    ASSERT_EQ(Run("click left\n"), "");
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_1"});
}

TEST_F(GunShop, BalanceEqualToThePriceBuysTheGunForGood) {
    // Exactly the price of gun 2, the boundary at which a purchase still goes through: 300 - 300
    // leaves 0.
    Store().Set(Keys::mycoins, 300);
    Open();
    ASSERT_EQ(Run("click right\nclick right\n"), "");
    ASSERT_EQ(Inspect("price_2"), "@ Canvas/price_parent/price_2 active=1 text='300'");
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click buy\nframes 1\n"), "");
    // The first line is the balance before payment, not the price; the test with 299 coins logs
    // 299 at this place.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"300", "counter values2"}));
    EXPECT_EQ(Store().Get(Keys::mycoins), 0);
    // The stored key counts from one while the carousel counts from zero, so gun 2 is kept under
    // Vehicle3.
    EXPECT_EQ(Store().GetInt("Vehicle3"), 1);
    EXPECT_EQ(Inspect("Canvas/coins"), "@ Canvas/coins active=1 text=' 0'");
    EXPECT_TRUE(Shown("owned"));
    EXPECT_TRUE(Shown("select_btn"));
    EXPECT_FALSE(Shown("buy"));

    // Away and back, and on a later visit: still owned.
    ASSERT_EQ(Run("click right\nclick left\n"), "");
    EXPECT_TRUE(Shown("owned"));
    EXPECT_FALSE(Shown("buy"));
    // No Restart() here: the counter still holds 2, so the reloaded shop opens on the gun just
    // bought.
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
    // The balance and counter lines are logged for a refused purchase too; only the third line
    // tells the two outcomes apart.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"299", "counter values2", "not enough price"}));
    EXPECT_EQ(Store().Get(Keys::mycoins), 299);
    EXPECT_EQ(Store().GetInt("Vehicle3"), 0);
    EXPECT_TRUE(Shown("buy"));
    EXPECT_TRUE(Shown("price_parent"));
}

TEST_F(GunShop, PriceLabelThatIsNoPlainIntegerRefusesThePurchaseWithOneWarning) {
    // With 5000 coins in the store a refusal cannot come from a lack of money. The cases cover
    // empty and blank text, letters in place of zeros, trailing words and a number too large for
    // an int. The value -5 lies below any balance, so comparing it with the coins alone would let
    // it through.
    for (const std::string bad : {"", "3OO", "-5", "300 coins", "99999999999", " "}) {
        SCOPED_TRACE("'" + bad + "'");
        // Each case relies on the carousel being back at gun 0, since the single click to the
        // right must land on gun 1, whose label is then overwritten.
        Restart();
        Store().Set(Keys::mycoins, 5000);
        Open();
        ASSERT_EQ(Run("click right\n"), "");
        // The purchase takes its price from the label's text, so changing the label is enough to
        // change what buy() has to work with.
        shop->price[1]->text = bad;
        // Counted just before the click, so warnings from loading the shop do not matter and the
        // purchase has to add exactly one.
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

// PlainInteger answers -1 for text it refuses, which cannot be mistaken for a price because signs
// are not accepted. Spaces around the digits are ignored but a tab is not, and 2147483647 passes
// while the next number up is refused.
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
    // Far more than any price used here, so the "not enough price" lines below come from the gun's
    // number and not from the balance.
    Store().Set(Keys::mycoins, 100000);
    Open();
    Debug::ClearCaptured();
    shop->buy();  // its button is hidden for gun 0
    EXPECT_EQ(Lines(), (std::vector<std::string>{"100000", "counter values0", "not enough price"}));
    // One past the last gun, a value the carousel buttons do not produce, so it is set by hand and
    // buy() is called directly.
    gun_new_selection::counter = 6;
    Debug::ClearCaptured();
    shop->buy();
    EXPECT_EQ(Lines().back(), "not enough price");
    EXPECT_EQ(Store().Get(Keys::mycoins), 100000);
}

TEST_F(GunShop, EveryGunGivenByTheDailyRewardShowsOwned) {
    // Gun 0 is left out because it is owned without an entry. In the loop below, the clicks from
    // gun 0 reach guns 1 to 5 in turn, matching the loop variable.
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
    // Set before Open() because the range check happens while the shop loads; valid values are 0
    // to 5.
    gun_new_selection::counter = 9;
    Open();
    ASSERT_FALSE(Debug::Warnings().empty());
    EXPECT_NE(Debug::Warnings().back().find("chosen gun 9"), std::string::npos);
    EXPECT_EQ(ShownGuns(), std::vector<std::string>{"gun_0"});
    // The bad 9 was replaced by 0, so one step left wraps to 5; stepping from 9 would have given
    // 8.
    ASSERT_EQ(Run("click left\n"), "");
    EXPECT_EQ(gun_new_selection::counter, 5);
    // This time the counter goes wrong with the shop already open: a step right gives 0, not -2.
    gun_new_selection::counter = -3;
    ASSERT_EQ(Run("click right\n"), "");
    EXPECT_EQ(gun_new_selection::counter, 0);
}

TEST_F(GunShop, PlayGoesThroughTheLoadingOverlayIntoTheHuntWithTheChosenGun) {
    Store().Set(Keys::mycoins, 300);
    Open();
    // The 300 coins cover gun 1, and the purchase has to succeed first, as select_btn is hidden
    // while the gun on show is not owned.
    ASSERT_EQ(Run("click right\nclick buy\nclick select_btn\n"), "");
    EXPECT_TRUE(Shown("loading"));
    // Two waits bracket the delay: after 1.5 s the shop is still the active scene, after 2.5 s the
    // hunt is.
    ASSERT_EQ(Run("wait 1.5\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGunSelection);
    ASSERT_EQ(Run("wait 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGameplay);
    // The chosen gun reaches the hunt through MenuChoices::counter, which must match the
    // carousel's gun 1.
    EXPECT_EQ(MenuChoices::counter, 1);
}

TEST_F(GunShop, BackGoesToTheLevelList) {
    Open();
    ASSERT_EQ(Run("click back_btn\nframes 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kLevelSelect);
}

// Whatever a player taps with a gun not bought on show, the hunt does not
// start: every shown button of the shop, tapped once, with the first and the
// last gun not bought, in safari (where the showroom's door is) and elsewhere.
TEST_F(GunShop, NoButtonStartsTheHuntWithAGunNotBought) {
    for (int mode : {Selection::kDinosaur, Selection::kSafari}) {
        Restart();
        ModeSelection::Current().mode_index = mode;
        Store().Set(Keys::mycoins, 100);  // less than any gun costs
        Open();
        std::vector<std::string> buttons;
        // This first visit only gathers paths, hidden buttons included, because a button hidden
        // for gun 0 may be on show for the guns tried below.
        for (Button* b : GameObject::FindObjectsOfType<Button>(true))
            buttons.push_back(b->gameObject()->Path());
        ASSERT_FALSE(buttons.empty());
        for (int gun : {1, 5})
            for (const std::string& button : buttons) {
                SCOPED_TRACE("mode " + std::to_string(mode) + ", gun " + std::to_string(gun) +
                             ", " + button);
                // A tap may leave the scene or change the shop, so each button gets a fresh start;
                // mode, coins and counter must be set again before Open().
                Restart();
                ModeSelection::Current().mode_index = mode;
                Store().Set(Keys::mycoins, 100);
                gun_new_selection::counter = gun;
                Open();
                ASSERT_EQ(ShownGuns(), std::vector<std::string>{"gun_" + std::to_string(gun)});
                GameObject* o = GameObject::Find(button);  // finds shown objects only
                if (!o || !o->activeInHierarchy() || !o->GetComponent<Button>()->interactable)
                    continue;
                // Three seconds outlast the loading delay, which is under 2.5 s, so a hunt started
                // by the tap would be the active scene by now.
                ASSERT_EQ(Run("click " + button + "\nwait 3\n"), "");
                EXPECT_NE(SceneManager::GetActiveScene().buildIndex, Scenes::kGameplay);
            }
    }
}

// The look preview is not part of the shop (its Play ignored ownership); the
// component still cycles its material and moves on after its delay.
TEST_F(GunShop, LookPreviewCyclesTheMaterialBothWaysAndMovesOnAfterItsDelay) {
    Open();
    EXPECT_EQ(GameObject::FindObjectOfType<GunSelection>(true), nullptr);
    // Builds the component by hand. Its object stays inactive until the gun, the material names
    // and the overlay are set, so it does not come to life half filled.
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
    // Joins the materials of the gun and its child, so a change that reached only one of the two
    // renderers shows up as a mismatch.
    auto material = [gun] {
        return gun->GetComponent<Renderer>()->material + "/" +
               gun->GetChild(0)->GetComponent<Renderer>()->material;
    };
    // From the first of six materials, left wraps to gun_5, and the two steps right give gun_0 and
    // then gun_1.
    preview->LeftFun();
    EXPECT_EQ(material(), "gun_5/gun_5");
    preview->RightFun();
    EXPECT_EQ(material(), "gun_0/gun_0");
    preview->RightFun();
    EXPECT_EQ(material(), "gun_1/gun_1");

    preview->select_btn();
    EXPECT_TRUE(Shown("loading_1"));
    // Still in the shop at 1.9 s and in the hunt at 2.1 s, which pins the delay between those two
    // times.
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

namespace {

// The price on show sits beside the balance, in the warning colour whenever the
// balance cannot pay it; a failed buy still changes nothing on screen.
TEST_F(GunShop, APriceTheBalanceCannotPayIsShownInTheWarningColourBesideTheBalance) {
    struct Case {
        int balance;
        bool warned;
    };
    // Gun 2 costs 300, so 299 and 300 are the two sides of the boundary: a balance equal to the
    // price is not warned about.
    for (const Case c : {Case{0, true}, Case{299, true}, Case{300, false}, Case{5000, false}}) {
        SCOPED_TRACE(c.balance);
        Restart();
        Store().Set(Keys::mycoins, c.balance);
        Open();
        ASSERT_EQ(Run("click right\nclick right\nframes 1\n"), "");  // gun 2, 300
        EXPECT_EQ(Warned("price_2"), c.warned);
        if (c.warned) {
            Debug::ClearCaptured();
            ASSERT_EQ(Run("click buy\nframes 1\n"), "");
            EXPECT_EQ(Lines().back(), "not enough price");
            EXPECT_TRUE(Warned("price_2"));
            EXPECT_TRUE(Shown("buy"));
        }
    }
    // Beside the balance: on its row, just left of it.
    const Widget::Rect price = TextOf("price_2")->rect;
    // The last case left the shop open on gun 2, so these rects are those of the screen now
    // showing. The badge's right edge may touch the coin's left edge but has to lie less than 60
    // units from it.
    const Widget::Rect badge = GameObject::Find("price_parent")->GetComponent<Image>()->rect;
    const Widget::Rect balance = GameObject::Find("Canvas/coins/coin")->GetComponent<Image>()->rect;
    EXPECT_LT(std::abs((price.y + price.h / 2) - (balance.y + balance.h / 2)), 10.0f);
    EXPECT_LE(badge.x + badge.w, balance.x);
    EXPECT_GT(badge.x + badge.w, balance.x - 60);

    // Coins that come from elsewhere (the daily reward) show at once.
    Store().Set(Keys::mycoins, 100);
    ASSERT_EQ(Run("frames 1\n"), "");
    EXPECT_TRUE(Warned("price_2"));
    Store().Set(Keys::mycoins, 300);
    ASSERT_EQ(Run("frames 1\n"), "");
    EXPECT_FALSE(Warned("price_2"));
    ASSERT_EQ(Run("click buy\nframes 1\n"), "");
    EXPECT_FALSE(Shown("price_parent"));
    EXPECT_TRUE(Shown("owned"));
}

// The guns differ only in their look: each panel names the look, and what it
// says every gun has is what the hunt's rifle does.
TEST_F(GunShop, TheStatBoxSaysWhatTheHuntsRifleDoes) {
    // A level is started only to have a live rifle to read. Everything needed from it is turned
    // into strings before Open() replaces the scene and the pointer is no longer usable.
    Play(Selection::kDinosaur, Selection::kJungle, 1);
    const Gun* rifle = GameObject::FindObjectOfType<Gun>();
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(rifle->NormalCamera.Get(), nullptr);
    // Magnification is the ratio of the half-angle tangents. With a normal view of 60 degrees and
    // a zoom of 20, for example, 0.577 / 0.176 gives "3.3x".
    const float view = std::tan(glm::radians(rifle->NormalFOV) / 2);
    std::string zoom;
    for (float fov : rifle->ZoomFOVLists) {
        char power[16];
        std::snprintf(power, sizeof power, "%.1fx", view / std::tan(glm::radians(fov) / 2));
        zoom += (zoom.empty() ? "" : ", ") + std::string(power);
    }
    // The total is the loaded clip plus the reserve, so the two counts must not overlap; the check
    // on the next line confirms that the clip starts full.
    const std::string rounds = std::to_string(rifle->ClipSize + rifle->AmmoIn) + " shots";
    ASSERT_EQ(rifle->Clip, rifle->ClipSize);  // a full load at the start
    char reload[32];
    // The %g format drops trailing zeros, so 2.0 is expected as "2 s to reload" and 2.5 as "2.5 s
    // to reload".
    std::snprintf(reload, sizeof reload, "%g s to reload", rifle->ReloadTime);

    Open();
    const std::vector<std::string> looks = {"Walnut rifle", "Olive rifle",
                                            "Black rifle",  "Field green rifle",
                                            "Silver rifle", "Engraved gold rifle"};
    for (size_t k = 0; k < looks.size(); ++k) {
        SCOPED_TRACE(k);
        const std::string panel = "Canvas/specification/specification_" + std::to_string(k);
        // Gun 0 is already on show after Open(), so the first round only lets a frame pass; each
        // later click brings up the panel that is read next.
        ASSERT_EQ(Run(k == 0 ? "frames 1\n" : "click right\n"), "");
        const std::string name = TextOf(panel + "/specification_text")->text;
        const std::string facts = TextOf(panel + "/specification_shared")->text;
        EXPECT_EQ(name, looks[k]);
        EXPECT_NE(facts.find(rounds), std::string::npos) << facts;
        EXPECT_NE(facts.find(reload), std::string::npos) << facts;
        EXPECT_NE(facts.find("zoom " + zoom), std::string::npos) << facts;
        EXPECT_EQ(facts.find('{'), std::string::npos) << facts;
        for (const char* untrue : {"Power", "Range"})
            EXPECT_EQ((name + facts).find(untrue), std::string::npos) << untrue;
    }
}

// In safari hunting, where the jeep is used, the shop opens the showroom while
// the gun on show is one to play with; elsewhere it has no door.
TEST_F(GunShop, TheShowroomOpensFromTheShopInSafariWithAGunToPlay) {
    // The door needs both a fitting mode and a playable gun: gun 3 in safari opens it only once
    // owned. The variant is stored for every case, but it is in free hunting that the table tells
    // 4, with a door, from 1, without.
    struct Case {
        int mode, freeVariant, gun;
        bool owned, door;
    } cases[] = {
        {Selection::kSafari, 0, 0, false, true},       {Selection::kSafari, 0, 3, false, false},
        {Selection::kSafari, 0, 3, true, true},        {Selection::kDeer, 0, 0, false, false},
        {Selection::kDinosaur, 0, 0, false, false},    {Selection::kFreeHunting, 4, 0, false, true},
        {Selection::kFreeHunting, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " variant " +
                     std::to_string(c.freeVariant) + " gun " + std::to_string(c.gun));
        Restart();
        ModeSelection::Current().mode_index = c.mode;
        ModeSelection::Current().free_mode_index = c.freeVariant;
        if (c.owned) Store().SetInt(Keys::GunOwned(c.gun), 1);
        // Has to come after Restart() and before Open(), so that the shop loads with this gun on
        // show.
        gun_new_selection::counter = c.gun;
        Open();
        EXPECT_EQ(Shown("open_showroom"), c.door);
        if (!c.door) continue;
        ASSERT_EQ(Run("click open_showroom\nframes 1\n"), "");
        EXPECT_TRUE(Shown("showroom"));
        EXPECT_FALSE(Shown("Canvas/select_btn"));  // the shop's screen is gone
        ASSERT_EQ(Run("click close_showroom\nframes 1\n"), "");
        EXPECT_FALSE(Shown("showroom"));
        EXPECT_TRUE(Shown("Canvas/select_btn"));
        // A visit to the showroom must not move the carousel: the player returns to the gun that
        // was on show.
        EXPECT_EQ(gun_new_selection::counter, c.gun);
    }
    // Moving to a gun not bought closes the door.
    Restart();
    ModeSelection::Current().mode_index = Selection::kSafari;
    Open();
    // Gun 1 has no ownership entry after the restart, so the door goes; stepping back to the free
    // gun 0 brings it back without a reload.
    ASSERT_EQ(Run("click right\n"), "");
    EXPECT_FALSE(Shown("open_showroom"));
    ASSERT_EQ(Run("click left\n"), "");
    EXPECT_TRUE(Shown("open_showroom"));
}

}  // namespace
