#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Time.h"
#include "platform/sdk/AdBannerView.h"
#include "platform/sdk/AdInterstitial.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdRewarded.h"
#include "platform/sdk/AdRewardedInterstitial.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/MobileAdsEventExecutor.h"
#include "support/WorldFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Records what reaches an ad object's handlers: "name@sdk" on the SDK's thread,
// "name@main" when its executor action runs on the main thread.
class AdsSdkTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        main = std::this_thread::get_id();
    }

    void Note(const std::string& what) {
        std::lock_guard lock(mutex);
        notes.push_back(what + (std::this_thread::get_id() == main ? "@main" : "@sdk"));
    }
    // A handler as the game writes one: note on the SDK thread, then hand off.
    std::function<void()> Handler(const std::string& name) {
        return [this, name] {
            Note(name);
            MobileAdsEventExecutor::ExecuteInUpdate([this, name] { Note(name); });
        };
    }
    std::function<void(const AdError&)> ErrorHandler(const std::string& name) {
        return [this, name](const AdError& e) { Handler(name + ":" + e.GetMessage())(); };
    }
    void Watch(AdInterstitial& ad, const std::string& name) {
        ad.OnAdLoaded += Handler(name + " loaded");
        ad.OnAdFailedToLoad += ErrorHandler(name + " failed");
        ad.OnAdOpening += Handler(name + " opening");
        ad.OnAdClosed += Handler(name + " closed");
        ad.OnAdFailedToShow += ErrorHandler(name + " failed to show");
        ad.OnPaidEvent += [this, name](const AdValue&) { Handler(name + " paid")(); };
    }
    Strings Take() {
        std::lock_guard lock(mutex);
        return std::exchange(notes, {});
    }
    static AdNetworkConfig Config(const std::string& json) {
        std::string problem;
        auto config = AdNetworkConfig::Parse(json, "ads.json", problem);
        EXPECT_TRUE(config) << problem;
        return config.value_or(AdNetworkConfig{});
    }

    std::thread::id main;
    std::mutex mutex;
    Strings notes;
};

// Latency counts in frames of the fixed step: an answer due at 0.1 s is raised on
// the SDK thread in frame 6 (not 5), and its handed-off work runs at the start of
// frame 7, in the order it was handed off.
TEST_F(AdsSdkTest, AnswersComeOnTheSdkThreadAndTheirWorkRunsOnTheMainThreadNextFrame) {
    MobileAds::Configure(Config(R"({"default": {"latency": 0.1}})"));
    auto a = AdInterstitial::Create("a"), b = AdInterstitial::Create("b");
    Watch(*a, "a");
    Watch(*b, "b");
    a->LoadAd(AdRequest::Builder().Build());
    b->LoadAd(AdRequest::Builder().Build());
    Step(5);
    EXPECT_EQ(Take(), Strings{});
    EXPECT_FALSE(a->IsLoaded());
    Step();
    EXPECT_EQ(Take(), (Strings{"a loaded@sdk", "b loaded@sdk"}));
    EXPECT_TRUE(a->IsLoaded());
    Step();
    EXPECT_EQ(Take(), (Strings{"a loaded@main", "b loaded@main"}));
}

TEST_F(AdsSdkTest, WithoutAConfigurationEveryUnitFillsAfterAShortLatency) {
    auto ad = AdRewarded::Create("anything");
    ad->OnAdLoaded += Handler("loaded");
    ad->LoadAd(AdRequest::Builder().Build());
    RunFor(0.5);
    EXPECT_EQ(Take(), (Strings{"loaded@sdk", "loaded@main"}));
    EXPECT_TRUE(ad->IsLoaded());
}

// A unit's own entry wins over its format and tier, which win over the default;
// a sequence is answered in order and its last answer repeats.
TEST_F(AdsSdkTest, SequencesPerUnitOrPerFormatAndTier) {
    MobileAds::Configure(Config(R"({
        "default": {"latency": 0},
        "formats": {"interstitial": {"high": {"sequence": ["No fill.", "fill"]},
                                     "low": {"sequence": ["Timeout"]}}},
        "units": {"x/high": {"sequence": ["fill", "Internal error"]}}})"));
    struct Case {
        std::string unit;
        Strings answers;  // to four requests in a row
    } cases[] = {
        {"s/high", {"failed:No fill.", "loaded", "loaded", "loaded"}},
        {"s/low", {"failed:Timeout", "failed:Timeout", "failed:Timeout", "failed:Timeout"}},
        {"x/high",
         {"loaded", "failed:Internal error", "failed:Internal error", "failed:Internal error"}},
        {"s/medium", {"loaded", "loaded", "loaded", "loaded"}},
    };
    for (const auto& c : cases) {
        auto ad = AdInterstitial::Create(c.unit);
        ad->OnAdLoaded += [this] { Note("loaded"); };
        ad->OnAdFailedToLoad += [this](const AdError& e) { Note("failed:" + e.GetMessage()); };
        Strings got;
        for (int i = 0; i < 4; ++i) {
            ad->LoadAd(AdRequest::Builder().Build());
            Step();
            for (auto& n : Take()) got.push_back(n.substr(0, n.find('@')));
        }
        EXPECT_EQ(got, c.answers) << c.unit;
    }
}

// A fill rate draws from the network's seeded source: the same seed answers the
// same way, and the share of fills is near the rate.
TEST_F(AdsSdkTest, AFillRateIsRepeatableForASeedAndNearItsRate) {
    auto run = [this](int seed) {
        AdNetwork::Get().Shutdown();
        MobileAds::Configure(Config(
            R"({"default": {"latency": 0, "fill_rate": 0.3, "errors": ["No fill.", "Timeout"]}})"));
        MobileAds::SetSeed(seed);
        auto ad = AdInterstitial::Create("u");
        std::string answers;
        ad->OnAdLoaded += [&] { answers += 'F'; };
        ad->OnAdFailedToLoad += [&](const AdError& e) { answers += e.GetMessage()[0]; };
        for (int i = 0; i < 400; ++i) {
            ad->LoadAd(AdRequest::Builder().Build());
            Step();
        }
        return answers;
    };
    std::string first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    auto fills = std::count(first.begin(), first.end(), 'F');
    EXPECT_NEAR(fills / 400.0, 0.3, 0.07);  // about three standard errors
    EXPECT_GT(std::count(first.begin(), first.end(), 'T'), 0);
    EXPECT_GT(std::count(first.begin(), first.end(), 'N'), 0);
}

// The rule the issue names: no event of a destroyed object is handled, whether it
// is destroyed before the SDK raises the event or between the raise and the frame
// that would run the handed-off work.
TEST_F(AdsSdkTest, EventsOfADestroyedObjectNeverReachIt) {
    MobileAds::Configure(Config(R"({"default": {"latency": 0.05}})"));
    auto early = AdInterstitial::Create("early"), late = AdInterstitial::Create("late");
    Watch(*early, "early");
    Watch(*late, "late");
    early->LoadAd(AdRequest::Builder().Build());
    late->LoadAd(AdRequest::Builder().Build());
    early->Destroy();
    Step(3);  // raised on the SDK thread; its work waits for the next frame
    EXPECT_EQ(Take(), Strings{"late loaded@sdk"});
    size_t dropped = MobileAdsEventExecutor::DroppedCount();
    late->Destroy();
    Step(2);
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(MobileAdsEventExecutor::DroppedCount(), dropped + 1);
    EXPECT_FALSE(late->IsLoaded());
}

// An object nobody holds any more still hears what it was owed: the answer to
// its request reaches the main thread.
TEST_F(AdsSdkTest, AnObjectLetGoStillHearsWhatItWasOwed) {
    MobileAds::Configure(Config(R"({"default": {"latency": 0.05}})"));
    auto ad = AdInterstitial::Create("let go");
    Watch(*ad, "let go");
    ad->LoadAd(AdRequest::Builder().Build());
    std::weak_ptr<AdInterstitial> weak = ad;
    ad.reset();
    size_t dropped = MobileAdsEventExecutor::DroppedCount();
    RunFor(0.2);
    EXPECT_EQ(Take(), (Strings{"let go loaded@sdk", "let go loaded@main"}));
    EXPECT_EQ(MobileAdsEventExecutor::DroppedCount(), dropped);
    EXPECT_TRUE(weak.expired());  // held only until its work had run
}

// One event is handled whole: a handler attached twice runs twice on the main
// thread even when its first run destroys the object; what the object raises
// after that never comes.
TEST_F(AdsSdkTest, TheActionsOfOneEventRunTogether) {
    MobileAds::Configure(Config(R"({"default": {"latency": 0}})"));
    auto ad = AdInterstitial::Create("twice");
    auto handler = [this, &ad] {
        MobileAdsEventExecutor::ExecuteInUpdate([this, &ad] {
            Note("loaded");
            ad->Destroy();
        });
    };
    ad->OnAdLoaded += handler;
    ad->OnAdLoaded += handler;
    ad->LoadAd({});
    ad->LoadAd({});  // answered in the same frame, after the first
    size_t dropped = MobileAdsEventExecutor::DroppedCount();
    Step(3);
    EXPECT_EQ(Take(), (Strings{"loaded@main", "loaded@main"}));
    EXPECT_EQ(MobileAdsEventExecutor::DroppedCount(), dropped + 2);
}

// One full-screen ad at a time: a show opens it, the user's close closes it; a
// show without a loaded ad, or over another ad, fails to show, and a load while
// it shows fails at once.
TEST_F(AdsSdkTest, AFullScreenAdOnShowIsClosedClickedAndRewardedByTheUser) {
    MobileAds::Configure(Config(R"({"default": {"latency": 0}})"));
    auto first = AdInterstitial::Create("first"), second = AdInterstitial::Create("second");
    Watch(*first, "first");
    Watch(*second, "second");
    second->Show();
    first->LoadAd(AdRequest::Builder().Build());
    second->LoadAd(AdRequest::Builder().Build());
    Step(2);
    first->Show();
    second->Show();
    EXPECT_EQ(AdFullScreen::OnShow(), first);
    EXPECT_FALSE(AdFullScreen::RewardOnShow());  // an interstitial pays nothing
    EXPECT_TRUE(AdFullScreen::ClickOnShow());
    first->LoadAd({});  // answered, not left waiting
    Step();
    EXPECT_TRUE(AdFullScreen::CloseOnShow());
    EXPECT_FALSE(first->IsLoaded());
    Step(2);
    EXPECT_EQ(AdFullScreen::OnShow(), nullptr);
    EXPECT_FALSE(AdFullScreen::CloseOnShow());
    Strings handled;
    for (auto& n : Take())
        if (n.ends_with("@main") && n.find("loaded") == std::string::npos) handled.push_back(n);
    EXPECT_EQ(handled, (Strings{"second failed to show:The ad is not ready to be shown.@main",
                                "first opening@main",
                                "second failed to show:Another full-screen ad is showing.@main",
                                "first paid@main", "first failed:The ad is showing.@main",
                                "first closed@main"}));
}

TEST_F(AdsSdkTest, ARewardedAdPaysOncePerShowAndTheSimulatedViewerClosesIt) {
    MobileAds::Configure(
        Config(R"({"default": {"latency": 0, "close_after": 1, "watch_to_end": true}})"));
    auto ad = AdRewarded::Create("r");
    int rewards = 0, closes = 0;
    ad->OnUserEarnedReward += [&](const Reward&) { ++rewards; };
    ad->OnAdClosed += [&] { ++closes; };
    ad->LoadAd(AdRequest::Builder().Build());
    Step();
    ad->Show();
    Step();
    EXPECT_TRUE(AdFullScreen::RewardOnShow());
    EXPECT_FALSE(AdFullScreen::RewardOnShow());
    RunFor(1.1);
    EXPECT_EQ(rewards, 1);  // the viewer watched to the end, but was paid already
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(AdFullScreen::OnShow(), nullptr);
}

// Which of the earned reward and the close the network reports first is its
// setting; the user who closes without watching earns nothing either way, and
// the simulated viewer who watches is paid in the same order as a user.
TEST_F(AdsSdkTest, TheNetworkReportsTheRewardBeforeOrAfterTheClose) {
    enum Viewer { Watches, ClosesEarly, Simulated };
    struct Case {
        bool interstitial, rewardAfterClose;
        Viewer viewer;
        Strings events;
    } cases[] = {
        {false, false, Watches, {"reward", "closed"}},
        {false, true, Watches, {"closed", "reward"}},
        {false, true, ClosesEarly, {"closed"}},
        {false, true, Simulated, {"closed", "reward"}},
        {true, false, Watches, {"reward", "closed"}},
        {true, true, Watches, {"closed", "reward"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interstitial << c.rewardAfterClose << c.viewer);
        AdNetwork::Get().Shutdown();
        MobileAds::Configure(Config(std::string(R"({"default": {"latency": 0, )") +
                                    (c.viewer == Simulated ? R"("close_after": 0.5, )" : "") +
                                    R"("watch_to_end": true, "reward_after_close": )" +
                                    (c.rewardAfterClose ? "true" : "false") + "}}"));
        std::shared_ptr<AdFullScreen> shown;
        if (c.interstitial) {
            AdRewardedInterstitial::Load("ri", {}, [&](auto ad, auto) {
                ad->OnAdDidDismissFullScreenContent += [this] { Note("closed"); };
                shown = ad;
            });
            Step();
            ASSERT_TRUE(shown);
            std::static_pointer_cast<AdRewardedInterstitial>(shown)->Show(
                [this](const Reward&) { Note("reward"); });
        } else {
            auto ad = AdRewarded::Create("r");
            ad->OnUserEarnedReward += [this](const Reward&) { Note("reward"); };
            ad->OnAdClosed += [this] { Note("closed"); };
            ad->LoadAd({});
            Step();
            ad->Show();
            shown = ad;
        }
        Step();
        if (c.viewer == Watches) {
            EXPECT_TRUE(AdFullScreen::RewardOnShow());
            EXPECT_FALSE(AdFullScreen::RewardOnShow());  // earned once, whenever it is told
            Step();
        }
        if (c.viewer != Simulated) {
            EXPECT_TRUE(AdFullScreen::CloseOnShow());
        }
        RunFor(1);
        Strings events;
        for (auto& n : Take()) events.push_back(n.substr(0, n.find('@')));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(AdFullScreen::OnShow(), nullptr);
    }
}

TEST_F(AdsSdkTest, ARewardedInterstitialComesFromItsLoadCompletionOnTheSdkThread) {
    MobileAds::Configure(Config(R"({"default": {"latency": 0},
        "units": {"bad": {"sequence": ["No fill."]}}})"));
    std::shared_ptr<AdRewardedInterstitial> got;
    AdRewardedInterstitial::Load("good", {}, [&](auto ad, auto error) {
        Note(error ? "error" : "ad");
        got = ad;
    });
    AdRewardedInterstitial::Load(
        "bad", {}, [&](auto ad, auto error) { Note(ad ? "ad" : "error " + error->GetMessage()); });
    Step();
    EXPECT_EQ(Take(), (Strings{"ad@sdk", "error No fill.@sdk"}));
    ASSERT_TRUE(got);
    int paid = 0;
    got->OnAdDidPresentFullScreenContent += [&] { Note("presented"); };
    got->OnAdDidDismissFullScreenContent += [&] { Note("dismissed"); };
    got->OnAdFailedToPresentFullScreenContent += [&](const AdError&) { Note("failed"); };
    got->Show([&](const Reward&) { ++paid; });
    Step();
    AdFullScreen::RewardOnShow();
    AdFullScreen::CloseOnShow();
    Step();
    got->Show({});  // shown already
    Step();
    EXPECT_EQ(Take(), (Strings{"presented@sdk", "dismissed@sdk", "failed@sdk"}));
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsSdkTest, InitialisationCompletesOnTheSdkThreadWithTheAdaptersInNameOrder) {
    MobileAds::Configure(Config(R"({"initialization": {"delay": 0.5, "adapters": [
        {"name": "Zeta", "ready": false, "description": "Timeout"},
        {"name": "MobileAds", "ready": true, "description": "Ready"}]}})"));
    MobileAds::Initialize([this](const InitializationStatus& status) {
        for (auto& [name, s] : status.getAdapterStatusMap())
            Note(name + (s.InitializationState == AdapterState::Ready ? " ready" : " not ready ") +
                 (s.InitializationState == AdapterState::Ready ? "" : s.Description));
    });
    RunFor(0.45);
    EXPECT_EQ(Take(), Strings{});
    RunFor(0.1);
    EXPECT_EQ(Take(), (Strings{"MobileAds ready@sdk", "Zeta not ready Timeout@sdk"}));
}

TEST_F(AdsSdkTest, ABannerViewIsVisibleWhereItIsPutUntilHidden) {
    auto view = AdBannerView::Create("b", AdSize::Banner(), AdPosition::Top);
    int opened = 0;
    view->OnAdOpening += [&] { ++opened; };
    EXPECT_TRUE(view->IsVisible());
    view->LoadAd({});
    view->Hide();
    view->Click();  // hidden: nothing to tap
    RunFor(0.5);
    EXPECT_FALSE(view->IsShowingAd());
    view->Show();
    view->SetPosition(AdPosition::BottomRight);
    EXPECT_TRUE(view->IsShowingAd());
    EXPECT_EQ(view->GetPosition(), AdPosition::BottomRight);
    view->Click();
    Step();
    EXPECT_EQ(opened, 1);
    view->Destroy();
    EXPECT_FALSE(view->IsVisible());
}

// Every bad entry of ads.json is one line naming the file and the entry.
TEST_F(AdsSdkTest, ABadConfigurationNamesTheFileAndTheEntry) {
    struct Case {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"([1])", "ads.json: (top) must be an object"},
        {R"({"defaults": {}})",
         "ads.json: defaults is not a section of the ad network (initialization, default, "
         "formats, units)"},
        {R"({"default": {"latency": -1}})",
         "ads.json: default.latency must be a number of seconds from 0 to 86400"},
        {R"({"formats": {"video": {}}})",
         "ads.json: formats.video is not a format (interstitial, rewarded, "
         "rewarded_interstitial, banner)"},
        {R"({"formats": {"banner": {"top": {}}}})",
         "ads.json: formats.banner.top is not a tier (high, medium, low)"},
        {R"({"units": {"u": {"fill_rate": 1.5}}})",
         "ads.json: units.u.fill_rate must be a number from 0 to 1"},
        {R"({"units": {"u": {"sequence": ["fill", ""]}}})",
         "ads.json: units.u.sequence[1] must be a text that is not empty"},
        {R"({"units": {"u": {"sequence": ["fill"], "fill_rate": 0.5}}})",
         "ads.json: units.u gives both a sequence and a fill_rate"},
        {R"({"initialization": {"adapters": [{"ready": true}]}})",
         "ads.json: initialization.adapters[0] has no name"},
        {R"({"units": {"u": {"latncy": 1}}})",
         "ads.json: units.u.latncy is not a setting of a unit (latency, sequence, fill_rate, "
         "errors, close_after, watch_to_end, reward_after_close)"},
        {R"({"default": {"reward_after_close": 1}})",
         "ads.json: default.reward_after_close must be true or false"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(AdNetworkConfig::Parse(c.json, "ads.json", problem)) << c.json;
        EXPECT_EQ(problem, c.problem);
    }
    std::string problem;
    EXPECT_FALSE(AdNetworkConfig::Parse("{", "ads.json", problem));
    EXPECT_TRUE(problem.starts_with("ads.json: not valid JSON")) << problem;
    // The bytes the parser quotes come through escaped.
    EXPECT_FALSE(AdNetworkConfig::Parse("{\"default\": \x7f\x1b[2J}", "ads.json", problem));
    EXPECT_EQ(problem.find_first_of("\x7f\x1b"), std::string::npos) << problem;
    EXPECT_NE(problem.find("\\x7f"), std::string::npos) << problem;
    // A number beyond a double is refused like any bad JSON, not thrown.
    EXPECT_FALSE(AdNetworkConfig::Parse(R"({"default": {"latency": 1e999}})", "ads.json", problem));
    EXPECT_TRUE(problem.starts_with("ads.json: not valid JSON")) << problem;
}

TEST_F(AdsSdkTest, TheGameReadsAdsJsonFromTheDataFolderUnlessAFileIsGiven) {
    std::string problem;
    EXPECT_TRUE(MobileAds::ConfigureFrom(std::nullopt, dataDir, problem));  // none: defaults
    {
        std::ofstream(dataDir / "ads.json") << R"({"default": {"latency": 2}})";
        std::ofstream(dataDir / "other.json") << R"({"default": {"latency": 3}})";
    }
    ASSERT_TRUE(MobileAds::ConfigureFrom(std::nullopt, dataDir, problem)) << problem;
    EXPECT_EQ(AdNetwork::Get().config().defaults.latency, 2);
    ASSERT_TRUE(MobileAds::ConfigureFrom(dataDir / "other.json", dataDir, problem)) << problem;
    EXPECT_EQ(AdNetwork::Get().config().defaults.latency, 3);
    EXPECT_FALSE(MobileAds::ConfigureFrom(dataDir / "missing.json", dataDir, problem));
    EXPECT_EQ(problem, (dataDir / "missing.json").string() + " does not exist");
}

}  // namespace
