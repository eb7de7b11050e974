/*
 * Turns a numbered ad step into a named analytics event and passes it on. A hand-written list
 * pairs steps with event names, and the compiler spreads that list into an array indexed by the
 * step's number, so a lookup at run time is one array read. GA_Log checks the number, handles the
 * offline interstitial apart, then reads the array and gives a name it finds to LogGAEvent, which
 * forwards it to Constant. A step without a name ends there silently, while a number outside the
 * array leaves a warning. The array is constant, so calls share no changing state and need no
 * order.
 */
#include "ads/AdmobGA_Helper.h"

#include <array>

#include "ads/Logging.h"
#include "platform/core/Debug.h"
#include "state/Constant.h"

namespace {

using E = AdmobGAEvents;
// One past the number of RewardOFline, so that value still has a slot: if it were 9, the array
// would have 10 slots, 0 to 9. This relies on RewardOFline having the highest number in the
// enumeration. A value numbered above it would be turned away by GA_Log with a warning, and a row
// for it would stop the build, so move this bound when the enumeration grows past it.
constexpr int kValues = static_cast<int>(E::RewardOFline) + 1;

// One pairing of a step with its event name. The name must not be null, because null marks an
// empty slot in the finished array: such a row would send nothing and would also escape the
// duplicate check. The names are string literals, which live as long as the program, so the array
// can keep the bare pointers.
struct Row {
    E value;
    const char* event;
};

// The design event of every step the dashboards keep; a step not listed sends
// nothing.
constexpr Row kRows[] = {
    {E::Initializing, "Admob_Initializing"},
    {E::Initialized, "Admob_Initialized"},
    {E::LoadInterstitialHighAd, "Admob_iAd_Request_H_Ecpm"},
    {E::LoadInterstitialMediumAd, "Admob_iAd_Request_M_Ecpm"},
    {E::LoadInterstitialLowAd, "Admob_iAd_Request_L_Ecpm"},
    {E::LoadVideoAd_High_ECPM, "Admob_vAd_Request_H_Ecpm"},
    {E::LoadVideoAd_Medium_ECPM, "Admob_vAd_Request_M_Ecpm"},
    {E::LoadVideoAd_Low_ECPM, "Admob_vAd_Request_L_Ecpm"},
    {E::LoadRewardedAd_H_Ecpm, "Admob_rAd_Request_H_Ecpm"},
    {E::LoadRewardedAd_M_Ecpm, "Admob_rAd_Request_M_Ecpm"},
    {E::LoadRewardedAd_L_Ecpm, "Admob_rAd_Request_L_Ecpm"},
    {E::InterstitialAdLoadedHigh, "Admob_iAd_Loaded_H_Ecpm"},
    {E::InterstitialAdLoadedMedium, "Admob_iAd_Loaded_M_Ecpm"},
    {E::InterstitialAdLoadedLow, "Admob_iAd_Loaded_L_Ecpm"},
    {E::VideoAdLoaded_H_ECPM, "Admob_vAd_Loaded_H_ECPM"},
    {E::VideoAdLoaded_M_ECPM, "Admob_vAd_Loaded_M_ECPM"},
    {E::VideoAdLoaded_L_ECPM, "Admob_vAd_Loaded_L_ECPM"},
    {E::RewardedAdLoaded_H_Ecpm, "Admob_rAd_Loaded_H_Ecpm"},
    {E::ShowInterstitialAdHigh, "Admob_iAd_ShowCall_H_Ecpm"},
    {E::ShowInterstitialAdMedium, "Admob_iAd_ShowCall_M_Ecpm"},
    {E::ShowInterstitialAdLow, "Admob_iAd_ShowCall_L_Ecpm"},
    {E::ShowVideoAd_H_ECPM, "Admob_vAd_ShowCall_H_Ecpm"},
    {E::ShowVideoAd_M_ECPM, "Admob_vAd_ShowCall_M_Ecpm"},
    {E::ShowVideoAd_L_ECPM, "Admob_vAd_ShowCall_L_Ecpm"},
    {E::ShowRewardedAd_H_Ecpm, "Admob_rAd_ShowCall_H_Ecpm"},
    {E::ShowRewardedAd_M_Ecpm, "Admob_rAd_ShowCall_M_Ecpm"},
    {E::ShowRewardedAd_L_Ecpm, "Admob_rAd_ShowCall_L_Ecpm"},
    {E::InterstitialAdWillDisplayHigh, "Admob_iAd_WillDisplay_H_Ecpm"},
    {E::InterstitialAdWillDisplayMedium, "Admob_iAd_WillDisplay_M_Ecpm"},
    {E::InterstitialAdWillDisplayLow, "Admob_iAd_WillDisplay_L_Ecpm"},
    {E::VideoAdWillDisplay_H_ECPM, "Admob_vAd_WillDisplay_H_Ecpm"},
    {E::VideoAdWillDisplay_M_ECPM, "Admob_vAd_WillDisplay_M_Ecpm"},
    {E::VideoAdWillDisplay_L_ECPM, "Admob_vAd_WillDisplay_L_Ecpm"},
    {E::RewardedAdWillDisplay_H_Ecpm, "Admob_rAd_WillDisplay_H_Ecpm"},
    {E::RewardedAdWillDisplay_M_Ecpm, "Admob_rAd_WillDisplay_M_Ecpm"},
    {E::RewardedAdWillDisplay_L_Ecpm, "Admob_rAd_WillDisplay_L_Ecpm"},
    {E::InterstitialAdDisplayedHigh, "Admob_iAd_Displayed_H_Ecpm"},
    {E::InterstitialAdDisplayedMedium, "Admob_iAd_Displayed_M_Ecpm"},
    {E::InterstitialAdDisplayedLow, "Admob_iAd_Displayed_L_Ecpm"},
    {E::VideoAdDisplayed_H_ECPM, "Admob_vAd_Displayed_H_Ecpm"},
    {E::VideoAdDisplayed_M_ECPM, "Admob_vAd_Displayed_M_Ecpm"},
    {E::VideoAdDisplayed_L_ECPM, "Admob_vAd_Displayed_L_Ecpm"},
    {E::RewardedAdDisplayed_H_Ecpm, "Admob_rAd_Displayed_H_Ecpm"},
    {E::RewardedAdDisplayed_M_Ecpm, "Admob_rAd_Displayed_M_Ecpm"},
    {E::RewardedAdDisplayed_L_Ecpm, "Admob_rAd_Displayed_L_Ecpm"},
    {E::InterstitialAdNoInventoryHigh, "Admob_iAd_NoInventory_H_Ecpm"},
    {E::InterstitialAdNoInventoryMedium, "Admob_iAd_NoInventory_M_Ecpm"},
    {E::InterstitialAdNoInventorylow, "Admob_iAd_NoInventory_L_Ecpm"},
    {E::VideoAdNoInventory_H_ECPM, "Admob_vAd_NoInventory_H_Ecpm"},
    {E::VideoAdNoInventory_M_ECPM, "Admob_vAd_NoInventory_M_Ecpm"},
    {E::VideoAdNoInventory_L_ECPM, "Admob_vAd_NoInventory_L_Ecpm"},
    {E::RewardedAdNoInventory_H_ECPM, "Admob_rAd_NoInventory_H_Ecpm"},
    {E::RewardedAdNoInventory_M_ECPM, "Admob_rAd_NoInventory_M_Ecpm"},
    {E::RewardedAdNoInventory_L_ECPM, "Admob_rAd_NoInventory_L_Ecpm"},
    {E::RewardedAdStarted_H_ECPM, "Admob_rAd_Started_H_Ecpm"},
    {E::RewardedAdStarted_M_ECPM, "Admob_rAd_Started_M_Ecpm"},
    {E::RewardedAdStarted_L_ECPM, "Admob_rAd_Started_L_Ecpm"},
    {E::RewardedAdReward_H_ECPM, "Admob_rAd_Reward_H_Ecpm"},
    {E::RewardedAdReward_M_ECPM, "Admob_rAd_Reward_M_Ecpm"},
    {E::InterstitialAdClicked, "Admob_iAd_Clicked"},
    {E::VideoAdClicked, "Admob_vAd_Clicked"},
    {E::RewardedAdClicked, "Admob_rAd_Clicked"},
    {E::InterstitialAdClosed_High_ECPM, "Admob_iAd_Closed_H_Ecpm"},
    {E::InterstitialAdClosed_Medium_ECPM, "Admob_iAd_Closed_M_Ecpm"},
    {E::InterstitialAdClosed_Low_ECPM, "Admob_iAd_Closed_L_Ecpm"},
    {E::VideoAdClosed_High_ECPM, "Admob_vAd_Closed_H_Ecpm"},
    {E::VideoAdClosed_Medium_ECPM, "Admob_vAd_Closed_M_Ecpm"},
    {E::VideoAdClosed_Low_ECPM, "Admob_vAd_Closed_L_Ecpm"},
    {E::RewardedAdClosed_H_ECPM, "Admob_rAd_Closed_H_Ecpm"},
    {E::RewardedAdClosed_M_ECPM, "Admob_rAd_Closed_M_Ecpm"},
    {E::RewardedAdClosed_L_ECPM, "Admob_rAd_Closed_L_Ecpm"},
    {E::AdaptersInitialized, "Admob_Adapters_Initialized"},
    {E::AdaptersNotInitialized, "Admob_Adapters_NotInitialized"},
    {E::RewardedAdFailedToShow, "Admob_rAd_RewardFailedToShow"},
    {E::LoadSmallBanner_H_Ecpm, "Admob_SB_Request_H_Ecpm"},
    {E::LoadSmallBanner_M_Ecpm, "Admob_SB_Request_M_Ecpm"},
    {E::LoadSmallBanner_L_Ecpm, "Admob_SB_Request_L_Ecpm"},
    {E::LoadSmallAdaptiveBanner_H_Ecpm, "Admob_AB_Request_H_Ecpm"},
    {E::LoadSmallAdaptiveBanner_M_Ecpm, "Admob_AB_Request_M_Ecpm"},
    {E::LoadSmallAdaptiveBanner_L_Ecpm, "Admob_AB_Request_L_Ecpm"},
    {E::LoadSmallSmartBanner_H_Ecpm, "Admob_SMB_Request_H_Ecpm"},
    {E::LoadSmallSmartBanner_M_Ecpm, "Admob_SMB_Request_M_Ecpm"},
    {E::LoadSmallSmartBanner_L_Ecpm, "Admob_SMB_Request_L_Ecpm"},
    {E::LoadMediumBanner_H_Ecpm, "Admob_MB_Request_H_Ecpm"},
    {E::LoadMediumBanner_M_Ecpm, "Admob_MB_Request_M_Ecpm"},
    {E::LoadMediumBanner_L_Ecpm, "Admob_MB_Request_L_Ecpm"},
    {E::ShowSmallBanner_H_Ecpm, "Admob_SB_ShowCall_H_Ecpm"},
    {E::ShowSmallBanner_M_Ecpm, "Admob_SB_ShowCall_M_Ecpm"},
    {E::ShowSmallBanner_L_Ecpm, "Admob_SB_ShowCall_L_Ecpm"},
    {E::ShowSmallAdaptiveBanner_H_Ecpm, "Admob_AB_ShowCall_H_Ecpm"},
    {E::ShowSmallAdaptiveBanner_M_Ecpm, "Admob_AB_ShowCall_M_Ecpm"},
    {E::ShowSmallAdaptiveBanner_L_Ecpm, "Admob_AB_ShowCall_L_Ecpm"},
    {E::ShowSmallSmartBanner_H_Ecpm, "Admob_SMB_ShowCall_H_Ecpm"},
    {E::ShowSmallSmartBanner_M_Ecpm, "Admob_SMB_ShowCall_M_Ecpm"},
    {E::ShowSmallSmartBanner_L_Ecpm, "Admob_SMB_ShowCall_L_Ecpm"},
    {E::ShowMediumBanner_H_Ecpm, "Admob_MB_ShowCall_H_Ecpm"},
    {E::ShowMediumBanner_M_Ecpm, "Admob_MB_ShowCall_M_Ecpm"},
    {E::ShowMediumBanner_L_Ecpm, "Admob_MB_ShowCall_L_Ecpm"},
    {E::SmallBannerLoaded_H_Ecpm, "Admob_SB_Loaded_H_Ecpm"},
    {E::SmallBannerLoaded_M_Ecpm, "Admob_SB_Loaded_M_Ecpm"},
    {E::SmallBannerLoaded_L_Ecpm, "Admob_SB_Loaded_L_Ecpm"},
    {E::SmallAdaptiveBannerLoaded_H_Ecpm, "Admob_AB_Loaded_H_Ecpm"},
    {E::SmallAdaptiveBannerLoaded_M_Ecpm, "Admob_AB_Loaded_M_Ecpm"},
    {E::SmallAdaptiveBannerLoaded_L_Ecpm, "Admob_AB_Loaded_L_Ecpm"},
    {E::SmallSmartBannerLoaded_H_Ecpm, "Admob_SMB_Loaded_H_Ecpm"},
    {E::SmallSmartBannerLoaded_M_Ecpm, "Admob_SMB_Loaded_M_Ecpm"},
    {E::SmallSmartBannerLoaded_L_Ecpm, "Admob_SMB_Loaded_L_Ecpm"},
    {E::MediumBannerLoaded_H_Ecpm, "Admob_MB_Loaded_H_Ecpm"},
    {E::MediumBannerLoaded_M_Ecpm, "Admob_MB_Loaded_M_Ecpm"},
    {E::MediumBannerLoaded_L_Ecpm, "Admob_MB_Loaded_L_Ecpm"},
    {E::SmallBannerNoInventory_H_Ecpm, "Admob_SB_NoInventory_H_Ecpm"},
    {E::SmallBannerNoInventory_M_Ecpm, "Admob_SB_NoInventory_M_Ecpm"},
    {E::SmallBannerNoInventory_L_Ecpm, "Admob_SB_NoInventory_L_Ecpm"},
    {E::SmallAdaptiveBannerNoInventory_H_Ecpm, "Admob_AB_NoInventory_H_Ecpm"},
    {E::SmallAdaptiveBannerNoInventory_M_Ecpm, "Admob_AB_NoInventory_M_Ecpm"},
    {E::SmallAdaptiveBannerNoInventory_L_Ecpm, "Admob_AB_NoInventory_L_Ecpm"},
    {E::SmallSmartBannerNoInventory_H_Ecpm, "Admob_SMB_NoInventory_H_Ecpm"},
    {E::SmallSmartBannerNoInventory_M_Ecpm, "Admob_SMB_NoInventory_M_Ecpm"},
    {E::SmallSmartBannerNoInventory_L_Ecpm, "Admob_SMB_NoInventory_L_Ecpm"},
    {E::MediumBannerNoInventory_H_Ecpm, "Admob_MB_NoInventory_H_Ecpm"},
    {E::MediumBannerNoInventory_M_Ecpm, "Admob_MB_NoInventory_M_Ecpm"},
    {E::MediumBannerNoInventory_L_Ecpm, "Admob_MB_NoInventory_L_Ecpm"},
    {E::SmallBannerDisplayed_H_Ecpm, "Admob_SB_Displayed_H_Ecpm"},
    {E::SmallBannerDisplayed_M_Ecpm, "Admob_SB_Displayed_M_Ecpm"},
    {E::SmallBannerDisplayed_L_Ecpm, "Admob_SB_Displayed_L_Ecpm"},
    {E::SmallAdaptiveBannerDisplayed_H_Ecpm, "Admob_AB_Displayed_H_Ecpm"},
    {E::SmallAdaptiveBannerDisplayed_M_Ecpm, "Admob_AB_Displayed_M_Ecpm"},
    {E::SmallAdaptiveBannerDisplayed_L_Ecpm, "Admob_AB_Displayed_L_Ecpm"},
    {E::SmallSmartBannerDisplayed_H_Ecpm, "Admob_SMB_Displayed_H_Ecpm"},
    {E::SmallSmartBannerDisplayed_M_Ecpm, "Admob_SMB_Displayed_M_Ecpm"},
    {E::SmallSmartBannerDisplayed_L_Ecpm, "Admob_SMB_Displayed_L_Ecpm"},
    {E::MediumBannerDisplayed_H_Ecpm, "Admob_MB_Displayed_H_Ecpm"},
    {E::MediumBannerDisplayed_M_Ecpm, "Admob_MB_Displayed_M_Ecpm"},
    {E::MediumBannerDisplayed_L_Ecpm, "Admob_MB_Displayed_L_Ecpm"},
};

// Indexed by value; null where nothing is sent. A value listed twice, or one
// outside the enumeration, stops the build.
constexpr std::array<const char*, kValues> EventsByValue() {
    // The braces set every slot to null. Both the duplicate test below and GA_Log's test for a
    // step without a name depend on that.
    std::array<const char*, kValues> events{};
    // Each row lands in the slot of its own number, so the order of the rows is free and they need
    // not follow the enumeration.
    for (const Row& row : kRows) {
        const int v = static_cast<int>(row.value);
        // The range tests come first so that events[v] is read only for a valid index. A slot
        // already filled means an earlier row had the same value: with two rows for value 5, the
        // first fills slot 5 and the second finds it non-null. Only values are compared, so two
        // steps may share one event name.
        if (v < 0 || v >= kValues || events[v]) throw "an ad event is listed twice";
        events[v] = row.event;
    }
    return events;
}
// Being constexpr forces the function to run during compilation. A throw reached there is not a
// constant expression, so a bad row becomes a compile error; with plain const the compiler could
// leave the call, and the throw, to program start.
constexpr std::array<const char*, kValues> kEvents = EventsByValue();

}  // namespace

// Sends the design event of one step. For SmallBannerLoaded_H_Ecpm the slot holds
// "Admob_SB_Loaded_H_Ecpm", and that text goes to LogGAEvent.
void AdmobGA_Helper::GA_Log(AdmobGAEvents log) {
    const int value = static_cast<int>(log);
    // An enumeration variable can hold a number without an enumerator, for example after a cast
    // from a computed integer. This test keeps such a number from indexing outside the array; the
    // warning reports it and the call ends.
    if (value < 0 || value >= kValues) {
        Debug::Warn("AdmobGA_Helper: no ad event " + std::to_string(value) + ", nothing sent");
        return;
    }
    // This step has no row, so the lookup would pass over it in silence. It is caught here to
    // leave a log line in place of a design event.
    if (log == E::InterstialOffline) {
        Logging::Log("QV >> Admob_iad_ShowCall_Offline");
        return;
    }
    // The null test must stay ahead of the call: LogGAEvent takes a std::string, and building one
    // from a null pointer is undefined behaviour.
    if (const char* event = kEvents[value]) LogGAEvent(event);
}

// Takes the finished event name and forwards it unchanged, without consulting the array, so a name
// that has no row passes through as well.
void AdmobGA_Helper::LogGAEvent(const std::string& log) {
    Constant::LogDesignEvent(log);
}
