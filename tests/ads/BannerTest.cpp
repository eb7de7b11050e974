#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsFixture.h"

namespace {

using M = AdmobAdsManager;

class BannerTest : public AdsFixture {};

// High fails, Medium loads: the walk and the show, which hides the small banner
// through the facade first and puts the Medium view where it is asked.
TEST_F(BannerTest, TheSmallBannersMediumFill) {
    Network(R"({"formats": {"banner": {"high": {"sequence": ["No fill."]}}}})");
    Create();
    RunFor(1);
    Strings banner;
    for (auto& line : Lines())
        if (line.find("smallBanner") != std::string::npos) banner.push_back(line);
    EXPECT_EQ(banner, (Strings{"QV >> Admob:smallBanner:LoadRequest_H_Ecpm",
                               "QV >> Admob:smallBanner:NoInventory_H_Ecpm :: No fill.",
                               "QV >> Admob:smallBanner:LoadRequest_M_Ecpm",
                               "QV >> Admob:smallBanner:Loaded_M_Ecpm"}));
    EXPECT_TRUE(manager->IsSmallBannerReady());
    EXPECT_FALSE(manager->SmallBanner_High_ECPM->IsVisible());  // views load hidden
    Debug::ClearCaptured();
    manager->ShowSmallBanner(AdPosition::Bottom);
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:smallBanner:Hide",
                                "QV >> Admob:smallBanner:ShowCall_M_Ecpm",
                                "event Is:: Admob_SB_ShowCall_M_Ecpm",
                                "QV >> Admob:smallBanner:WillDisplay_M_Ecpm"}));
    EXPECT_TRUE(manager->SmallBanner_Medium_ECPM->IsShowingAd());
    EXPECT_EQ(manager->SmallBanner_Medium_ECPM->GetPosition(), AdPosition::Bottom);
    EXPECT_FALSE(manager->SmallBanner_High_ECPM->IsVisible());

    Debug::ClearCaptured();
    manager->LoadSmallBanner();  // loaded: nothing
    EXPECT_EQ(Lines(), Strings{});
}

TEST_F(BannerTest, TheHighShowLineHasNoSuffixAndALowShowWithoutAViewRequests) {
    Network(R"({"formats": {"banner": {"high": {"sequence": ["No fill."]},
                                       "medium": {"sequence": ["No fill."]},
                                       "low": {"sequence": ["No fill.", "fill"]}}}})");
    Ready();
    M::SmallBanner_High_Ecpm = true;
    M::SmallBanner_LowEcpm = false;
    manager->ShowSmallBanner(AdPosition::Top);
    Strings lines = Lines();
    EXPECT_EQ(lines.back(), "QV >> Admob:smallBanner:WillDisplay");
    M::SmallBanner_High_Ecpm = false;
    M::SmallBanner_LowEcpm = true;
    manager->SmallBanner_Low_ECPM = nullptr;
    Debug::ClearCaptured();
    manager->ShowSmallBanner(AdPosition::Top);
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:smallBanner:Hide", "QV >> Admob:smallBanner:Hide",
                                "QV >> Admob:smallBanner:ShowCall_L_Ecpm",
                                "event Is:: Admob_SB_ShowCall_L_Ecpm",
                                "QV >> Admob:smallBanner:LoadRequest_L_Ecpm",
                                "event Is:: Admob_SB_Request_L_Ecpm"}));
}

// The medium banner fails at every tier: its status rests NotLoaded (the other
// kinds rest at NoInventory), and it stays at Low.
TEST_F(BannerTest, TheMediumBannersLowFailure) {
    Network(R"({"formats": {"banner": {"high": {"sequence": ["No fill."]},
                                       "medium": {"sequence": ["No fill."]},
                                       "low": {"sequence": ["No fill."]}}}})");
    Ready();
    EXPECT_EQ(M::mediumBannerStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(M::smallBannerStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(M::MediumBanner_Low_Ecpm && !M::MediumBanner_High_Ecpm);
    EXPECT_FALSE(manager->IsMediumBannerReady());
    manager->ShowMediumBanner(AdPosition::BottomLeft);
    EXPECT_EQ(Lines(), (Strings{"QV >> Admob:mediumBanner:ShowCall_L_Ecpm",
                                "event Is:: Admob_MB_ShowCall_L_Ecpm",
                                "QV >> Admob:mediumBanner:WillDisplay_L_Ecpm"}));
}

// Hiding the small smart banner hides only its current tier's view; the other
// kinds hide every view they have.
TEST_F(BannerTest, HidingTheSmartBannerHidesOnlyItsCurrentView) {
    Network(R"({"formats": {"banner": {"high": {"sequence": ["No fill."]}}}})");
    Ready();
    manager->LoadSmallSmartBanner();
    manager->LoadSmallAdaptiveBanner();
    RunFor(1);
    EXPECT_TRUE(manager->SmallSmartBannerHighEcpm && manager->SmallSmartBannermediumEcpm);
    manager->ShowSmallSmartBanner(AdPosition::Top);
    manager->SmallSmartBannerHighEcpm->Show();
    Debug::ClearCaptured();
    manager->HideSmallSmartBannerEvent();
    manager->HideSmallAdaptiveBannerEvent();
    EXPECT_EQ(Lines(),
              (Strings{"QV >> Admob:smallSmartBanner:Hide", "QV >> Admob:smallAdaptiveBanner:Hide",
                       "QV >> Admob:smallAdaptiveBanner:Hide"}));
    EXPECT_TRUE(manager->SmallSmartBannerHighEcpm->IsVisible());
    EXPECT_FALSE(manager->SmallSmartBannermediumEcpm->IsVisible());
}

// A tap on a shown adaptive banner: opening, then the paid event as the Clicked
// step, then closed; the small banner has no Clicked step.
TEST_F(BannerTest, ATapOnABannerOpensClicksAndCloses) {
    Ready();
    manager->LoadSmallAdaptiveBanner();
    RunFor(1);
    manager->ShowSmallAdaptiveBanner(AdPosition::Top);
    manager->ShowSmallBanner(AdPosition::Bottom);
    Debug::ClearCaptured();
    manager->SmallAdaptiveBannerhighEcpm->Click();
    manager->SmallBanner_High_ECPM->Click();
    Step(2);
    EXPECT_EQ(
        Lines(),
        (Strings{"QV >> Admob:smallAdaptiveBanner:Displayed_H_Ecpm",
                 "event Is:: Admob_AB_Displayed_H_Ecpm", "QV >> Admob:smallAdaptiveBanner:Clicked",
                 "QV >> Admob:smallAdaptiveBanner:Closed",
                 "QV >> Admob:smallBanner:Displayed_H_Ecpm", "event Is:: Admob_SB_Displayed_H_Ecpm",
                 "QV >> Admob:smallBanner:Closed_H_Ecpm"}));
}

// Two requests before the first answers make two views at the tier; the field
// holds the second, and the first, still the manager's, is destroyed with it.
TEST_F(BannerTest, TwoRequestsBeforeTheFirstAnswerKeepBothViews) {
    Network(R"({"formats": {"banner": {"high": {"latency": 2}}}})");
    Create();
    RunFor(0.5);
    auto first = manager->SmallBanner_High_ECPM;
    manager->LoadSmallBanner();
    auto second = manager->SmallBanner_High_ECPM;
    EXPECT_NE(first, second);
    RunFor(3);
    EXPECT_EQ(manager->SmallBanner_High_ECPM, second);
    GameObject::Destroy(manager->gameObject());
    Step();
    EXPECT_TRUE(first->IsDestroyed() && second->IsDestroyed());
}

// The kinds' named SDK handlers: each hands its step to the main thread, where it
// runs only when its tier is the kind's current one (every kind is at High here).
TEST_F(BannerTest, TheNamedHandlersRunTheirTiersStepOnTheMainThread) {
    Ready();
    struct Case {
        std::function<void()> raise;
        Strings lines;
    };
    const Case cases[] = {
        {[&] { manager->SmallBanner_HandleOnAdClosed(); },
         {"QV >> Admob:smallBanner:Closed_H_Ecpm"}},
        {[&] { manager->SmallBanner_HandleOnAdClosed2(); }, {}},
        {[&] { manager->HandleAdLeftApplication(AdValue{}); },
         {"QV >> Admob:smallAdaptiveBanner:Clicked"}},
        {[&] { manager->HandleAdLeftApplication3(AdValue{}); }, {}},
        {[&] { manager->SmartBanner_HandleAdOpened(); },
         {"QV >> Admob:smallSmartBanner:Displayed", "event Is:: Admob_SMB_Displayed_H_Ecpm"}},
        {[&] { manager->SmartBanner_HandleAdLeftApplication(AdValue{}); },
         {"QV >> Admob:smallSmartBanner:Clicked"}},
        {[&] { manager->MediumBanner_HandleOnAdOpened(); },
         {"QV >> Admob:mediumBanner:Displayed_H_Ecpm", "event Is:: Admob_MB_Displayed_H_Ecpm"}},
        {[&] { manager->MediumBanner_HandleOnAdFailedToLoad2(AdError("No fill.")); }, {}},
    };
    for (const Case& c : cases) {
        Debug::ClearCaptured();
        c.raise();
        EXPECT_EQ(Lines(), Strings{}) << "ran before the main thread's turn";
        Step();
        EXPECT_EQ(Lines(), c.lines);
    }
}

// A bind operation attaches its tier's handlers to the view in the tier's field,
// the paid event only for the kinds with a Clicked step; a tier without a view
// is left alone.
TEST_F(BannerTest, ABindOperationAttachesItsTiersHandlersToItsTiersView) {
    Ready();
    M::MediumBanner_High_Ecpm = false;
    M::MediumBanner_Medium_Ecpm = true;
    auto view = AdBannerView::Create("unit", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    manager->MediumBannerMediumEcpm = view;
    manager->MediumBannerLowEcpm = nullptr;
    manager->BindMediumBannerEvents2();
    manager->BindMediumBannerEvents3();
    EXPECT_EQ(view->OnPaidEvent.Count(), 0u);
    view->OnAdClosed.Invoke();
    Step();
    EXPECT_EQ(Lines(), Strings{"QV >> Admob:mediumBanner:Closed"});

    auto adaptive = AdBannerView::Create("unit", AdSize::Banner(), AdPosition::Top);
    manager->SmallAdaptiveBannerhighEcpm = adaptive;
    manager->BindSmallAdaptiveBannerEvents();
    Debug::ClearCaptured();
    adaptive->OnPaidEvent.Invoke(AdValue{});
    Step();
    EXPECT_EQ(Lines(), Strings{"QV >> Admob:smallAdaptiveBanner:Clicked"});
    view->Destroy();
    adaptive->Destroy();
}

}  // namespace
