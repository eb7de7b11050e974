// The ads SDK's ads on the window's screen: where banners sit, what a press on
// an ad does, the rewarded countdown, the game's input held under a full-screen
// ad, and the pixels drawn (on a display of the test's own).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/sdk/AdBannerView.h"
#include "platform/sdk/AdInterstitial.h"
#include "platform/sdk/AdRewarded.h"
#include "platform/services/Input.h"
#include "platform/ui/Letterbox.h"
#include "platform/window/AdScreen.h"
#include "platform/window/UiDrawer.h"
#include "platform/window/UiFramebuffer.h"
#include "platform/window/Window.h"
#include "scenes/SceneKit.h"
#include "support/WorldFixture.h"
#include "window/VirtualDisplay.h"

namespace {

constexpr glm::vec2 kMiddle{640, 360};  // on the ad's body
const glm::vec2 kClose{AdScreen::kCloseControl.x + AdScreen::kCloseControl.w / 2,
                       AdScreen::kCloseControl.y + AdScreen::kCloseControl.h / 2};

DeviceEvent Down(glm::vec2 at) {
    DeviceEvent e;
    e.kind = DeviceEvent::Kind::ButtonDown;
    e.at = at;
    return e;
}
DeviceEvent Up(glm::vec2 at) {
    DeviceEvent e = Down(at);
    e.kind = DeviceEvent::Kind::ButtonUp;
    return e;
}

// The window's input over an empty world, with the ads' cover on it.
class AdScreenTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        device.SetCover(&ads);
        world().onInput = [this] { device.Apply(); };
    }
    void TearDown() override {
        world().onInput = nullptr;
        WorldFixture::TearDown();
    }
    void Tap(glm::vec2 at) {
        device.Queue(Down(at));
        device.Queue(Up(at));
        Step();
    }
    template <class Ad>
    std::shared_ptr<Ad> Loaded(const std::string& unit) {
        auto ad = Ad::Create(unit);
        ad->LoadAd(AdRequest::Builder().Build());
        RunFor(1);
        return ad;
    }

    AdScreen ads;
    DeviceInput device;
};

TEST_F(AdScreenTest, BannersSitAtTheirPositionsInTheLayout) {
    struct Case {
        AdSize size;
        AdPosition position;
        float x, y, w, h;
    } cases[] = {
        {AdSize::Banner(), AdPosition::Top, 384, 0, 512, 80},
        {AdSize::Banner(), AdPosition::BottomRight, 768, 640, 512, 80},
        {AdSize::MediumRectangle(), AdPosition::BottomLeft, 0, 320, 480, 400},
        {AdSize::MediumRectangle(), AdPosition::TopRight, 800, 0, 480, 400},
        {AdSize::SmartBanner(), AdPosition::Bottom, 0, 640, 1280, 80},  // full width
        {AdSize::AnchoredAdaptive(-1), AdPosition::Center, 0, 320, 1280, 80},
        {AdSize::AnchoredAdaptive(2000), AdPosition::TopLeft, 0, 0, 1280, 80},  // never wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AdScreen::PositionName(c.position));
        const AdScreen::Rect r = AdScreen::BannerRect(c.size, c.position);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.w, c.w);
        EXPECT_EQ(r.h, c.h);
    }
}

// Fire held when the ad comes is let go; under the ad no press fires, no
// motion looks and no key walks; once it closes the game has its input back.
TEST_F(AdScreenTest, TheGameIsHeldWhileAFullScreenAdShows) {
    auto ad = Loaded<AdInterstitial>("hunt-sample~test/interstitial/high");
    device.Queue(Down(kMiddle));
    Step();
    ASSERT_TRUE(Input::GetButton("Fire1"));

    ad->Show();
    Step();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    device.Queue(Up(kMiddle));
    DeviceEvent motion;
    motion.kind = DeviceEvent::Kind::Motion;
    motion.delta = {40, 10};
    device.Queue(motion);
    DeviceEvent walk;
    walk.kind = DeviceEvent::Kind::KeyDown;
    walk.key = KeyCode::W;
    device.Queue(walk);
    device.Queue(Down({100, 700}));  // beside the ad's body: taken, nothing happens
    Step();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(AdFullScreen::OnShow());

    device.Queue(Up({100, 700}));
    Tap(kClose);  // an interstitial's close control shows at once
    Step(2);
    EXPECT_FALSE(AdFullScreen::OnShow());
    device.Queue(Down(kMiddle));
    Step();
    EXPECT_TRUE(Input::GetButton("Fire1"));
}

// A press on the ad is the SDK's click; on a banner likewise, unless one of
// the game's controls lies there; a press beside the banner is the game's.
TEST_F(AdScreenTest, APressOnAnAdIsItsClick) {
    auto ad = Loaded<AdInterstitial>("hunt-sample~test/interstitial/high");
    std::atomic<int> paid = 0;
    ad->OnPaidEvent += [&paid](const AdValue&) { ++paid; };
    ad->Show();
    Tap(kMiddle);
    Step(2);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(AdFullScreen::OnShow());
    Tap(kClose);
    Step(2);

    auto banner =
        AdBannerView::Create("hunt-sample~test/banner/high", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd(AdRequest::Builder().Build());
    RunFor(1);
    std::atomic<int> opened = 0;
    banner->OnAdOpening += [&opened] { ++opened; };
    Tap({640, 700});
    Step(2);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // A control of the game's under the banner keeps its presses.
    int started = 0;
    world().BeginBuild();
    SceneKit::ButtonFor("start_game", SceneKit::Node("Canvas"), "Start", {560, 630, 160, 56},
                        [&started] { ++started; });
    world().EndBuild();
    Tap({640, 658});
    Step(2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(opened, 1);
    banner->Hide();
    device.Queue(Down({640, 700}));  // a hidden banner takes nothing
    Step(2);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Input::GetButton("Fire1"));
}

// A rewarded ad counts down: its close control is not there before the reward,
// which is earned once, at 5 s on the screen, and not before.
TEST_F(AdScreenTest, ARewardedAdCountsDownToItsReward) {
    auto ad = Loaded<AdRewarded>("hunt-sample~test/rewarded/high");
    std::atomic<int> rewards = 0;
    ad->OnUserEarnedReward += [&rewards](const Reward&) { ++rewards; };
    ad->Show();
    Step();
    auto shown = ads.OnShow();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->countdown, 5);
    EXPECT_FALSE(shown->closable);
    Tap(kClose);
    RunFor(4.8);
    EXPECT_TRUE(AdFullScreen::OnShow()) << "no close control before the reward";
    EXPECT_EQ(ads.OnShow()->countdown, 1);
    EXPECT_EQ(rewards, 0);
    RunFor(0.3);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(ads.OnShow()->closable);
    EXPECT_EQ(ads.OnShow()->countdown, 0);
    RunFor(1);
    EXPECT_EQ(rewards, 1);
    Tap(kClose);
    Step(2);
    EXPECT_FALSE(AdFullScreen::OnShow());
}

bool Light(const std::uint8_t* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

// Drawn in a real OpenGL context: the banner where its rectangle says, and the
// full-screen ad over the whole window, its close control after the countdown.
TEST_F(AdScreenTest, TheAdsAreDrawnOverTheGame) {
    std::string error;
    if (!VirtualDisplay::Shared(error)) GTEST_SKIP() << error;
    Window window;
    ASSERT_TRUE(window.Open(1280, 720, error)) << error;
    UiDrawer drawer;
    ASSERT_TRUE(drawer.Init(error)) << error;
    auto frame = [&] {
        UiFramebuffer::Clear(0.2f, 0.4f, 0.8f);
        drawer.Draw(1280, 720, Letterbox::For(1280, 720), &ads);
        auto rgba = UiFramebuffer::Read(1280, 720);
        window.Swap();
        return rgba;
    };
    // Pixels of a layout rectangle (window rows run from the top, as Read gives).
    auto count = [](const std::vector<std::uint8_t>& rgba, AdScreen::Rect r, auto pass) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                if (pass(&rgba[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4])) ++n;
        return n;
    };
    const AdScreen::Rect bottom{0, 640, 1280, 80};
    auto blue = [](const std::uint8_t* p) { return p[2] > 150 && p[0] < 80; };
    EXPECT_EQ(count(frame(), bottom, blue), 1280 * 80);

    auto banner =
        AdBannerView::Create("hunt-sample~test/banner/high", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd(AdRequest::Builder().Build());
    RunFor(1);
    auto pixels = frame();
    const AdScreen::Rect inside = AdScreen::BannerRect(AdSize::Banner(), AdPosition::Bottom);
    EXPECT_EQ(count(pixels, inside, blue), 0);
    EXPECT_GT(count(pixels, inside, Light), inside.w * inside.h / 2);
    EXPECT_EQ(count(pixels, {0, 640, 380, 80}, blue), 380 * 80);  // beside it, the game

    auto ad = Loaded<AdRewarded>("hunt-sample~test/rewarded/high");
    ad->Show();
    Step();
    pixels = frame();
    EXPECT_EQ(count(pixels, {0, 0, 1280, 720}, blue), 0) << "the ad covers the game";
    const int countdown = count(pixels, AdScreen::kCloseControl, Light);
    RunFor(5.1);
    pixels = frame();
    const int close = count(pixels, AdScreen::kCloseControl, Light);
    EXPECT_GT(close, 2 * countdown) << "the close control's filled disc after the ring";
}

}  // namespace
