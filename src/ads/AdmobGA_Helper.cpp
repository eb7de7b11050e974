#include "ads/AdmobGA_Helper.h"

#include "ads/Logging.h"
#include "platform/core/Debug.h"
#include "state/Constant.h"

void AdmobGA_Helper::GA_Log(AdmobGAEvents log) {
    const int value = static_cast<int>(log);
    if (value < 0 || value > static_cast<int>(AdmobGAEvents::RewardOFline)) {
        Debug::Warn("AdmobGA_Helper: no ad event " + std::to_string(value) + ", nothing sent");
        return;
    }
    switch (log) {
        case AdmobGAEvents::Initializing:
            LogGAEvent("Admob_Initializing");
            return;
        case AdmobGAEvents::Initialized:
            LogGAEvent("Admob_Initialized");
            return;
        case AdmobGAEvents::LoadInterstitialHighAd:
            LogGAEvent("Admob_iAd_Request_H_Ecpm");
            return;
        case AdmobGAEvents::LoadInterstitialMediumAd:
            LogGAEvent("Admob_iAd_Request_M_Ecpm");
            return;
        case AdmobGAEvents::LoadInterstitialLowAd:
            LogGAEvent("Admob_iAd_Request_L_Ecpm");
            return;
        case AdmobGAEvents::LoadVideoAd_High_ECPM:
            LogGAEvent("Admob_vAd_Request_H_Ecpm");
            return;
        case AdmobGAEvents::LoadVideoAd_Medium_ECPM:
            LogGAEvent("Admob_vAd_Request_M_Ecpm");
            return;
        case AdmobGAEvents::LoadVideoAd_Low_ECPM:
            LogGAEvent("Admob_vAd_Request_L_Ecpm");
            return;
        case AdmobGAEvents::LoadRewardedAd_H_Ecpm:
            LogGAEvent("Admob_rAd_Request_H_Ecpm");
            return;
        case AdmobGAEvents::LoadRewardedAd_M_Ecpm:
            LogGAEvent("Admob_rAd_Request_M_Ecpm");
            return;
        case AdmobGAEvents::LoadRewardedAd_L_Ecpm:
            LogGAEvent("Admob_rAd_Request_L_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdLoadedHigh:
            LogGAEvent("Admob_iAd_Loaded_H_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdLoadedMedium:
            LogGAEvent("Admob_iAd_Loaded_M_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdLoadedLow:
            LogGAEvent("Admob_iAd_Loaded_L_Ecpm");
            return;
        case AdmobGAEvents::VideoAdLoaded_H_ECPM:
            LogGAEvent("Admob_vAd_Loaded_H_ECPM");
            return;
        case AdmobGAEvents::VideoAdLoaded_M_ECPM:
            LogGAEvent("Admob_vAd_Loaded_M_ECPM");
            return;
        case AdmobGAEvents::VideoAdLoaded_L_ECPM:
            LogGAEvent("Admob_vAd_Loaded_L_ECPM");
            return;
        case AdmobGAEvents::RewardedAdLoaded_H_Ecpm:
            LogGAEvent("Admob_rAd_Loaded_H_Ecpm");
            return;
        case AdmobGAEvents::ShowInterstitialAdHigh:
            LogGAEvent("Admob_iAd_ShowCall_H_Ecpm");
            return;
        case AdmobGAEvents::ShowInterstitialAdMedium:
            LogGAEvent("Admob_iAd_ShowCall_M_Ecpm");
            return;
        case AdmobGAEvents::ShowInterstitialAdLow:
            LogGAEvent("Admob_iAd_ShowCall_L_Ecpm");
            return;
        case AdmobGAEvents::ShowVideoAd_H_ECPM:
            LogGAEvent("Admob_vAd_ShowCall_H_Ecpm");
            return;
        case AdmobGAEvents::ShowVideoAd_M_ECPM:
            LogGAEvent("Admob_vAd_ShowCall_M_Ecpm");
            return;
        case AdmobGAEvents::ShowVideoAd_L_ECPM:
            LogGAEvent("Admob_vAd_ShowCall_L_Ecpm");
            return;
        case AdmobGAEvents::ShowRewardedAd_H_Ecpm:
            LogGAEvent("Admob_rAd_ShowCall_H_Ecpm");
            return;
        case AdmobGAEvents::ShowRewardedAd_M_Ecpm:
            LogGAEvent("Admob_rAd_ShowCall_M_Ecpm");
            return;
        case AdmobGAEvents::ShowRewardedAd_L_Ecpm:
            LogGAEvent("Admob_rAd_ShowCall_L_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdWillDisplayHigh:
            LogGAEvent("Admob_iAd_WillDisplay_H_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdWillDisplayMedium:
            LogGAEvent("Admob_iAd_WillDisplay_M_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdWillDisplayLow:
            LogGAEvent("Admob_iAd_WillDisplay_L_Ecpm");
            return;
        case AdmobGAEvents::VideoAdWillDisplay_H_ECPM:
            LogGAEvent("Admob_vAd_WillDisplay_H_Ecpm");
            return;
        case AdmobGAEvents::VideoAdWillDisplay_M_ECPM:
            LogGAEvent("Admob_vAd_WillDisplay_M_Ecpm");
            return;
        case AdmobGAEvents::VideoAdWillDisplay_L_ECPM:
            LogGAEvent("Admob_vAd_WillDisplay_L_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdWillDisplay_H_Ecpm:
            LogGAEvent("Admob_rAd_WillDisplay_H_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdWillDisplay_M_Ecpm:
            LogGAEvent("Admob_rAd_WillDisplay_M_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdWillDisplay_L_Ecpm:
            LogGAEvent("Admob_rAd_WillDisplay_L_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdDisplayedHigh:
            LogGAEvent("Admob_iAd_Displayed_H_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdDisplayedMedium:
            LogGAEvent("Admob_iAd_Displayed_M_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdDisplayedLow:
            LogGAEvent("Admob_iAd_Displayed_L_Ecpm");
            return;
        case AdmobGAEvents::VideoAdDisplayed_H_ECPM:
            LogGAEvent("Admob_vAd_Displayed_H_Ecpm");
            return;
        case AdmobGAEvents::VideoAdDisplayed_M_ECPM:
            LogGAEvent("Admob_vAd_Displayed_M_Ecpm");
            return;
        case AdmobGAEvents::VideoAdDisplayed_L_ECPM:
            LogGAEvent("Admob_vAd_Displayed_L_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdDisplayed_H_Ecpm:
            LogGAEvent("Admob_rAd_Displayed_H_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdDisplayed_M_Ecpm:
            LogGAEvent("Admob_rAd_Displayed_M_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdDisplayed_L_Ecpm:
            LogGAEvent("Admob_rAd_Displayed_L_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdNoInventoryHigh:
            LogGAEvent("Admob_iAd_NoInventory_H_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdNoInventoryMedium:
            LogGAEvent("Admob_iAd_NoInventory_M_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdNoInventorylow:
            LogGAEvent("Admob_iAd_NoInventory_L_Ecpm");
            return;
        case AdmobGAEvents::VideoAdNoInventory_H_ECPM:
            LogGAEvent("Admob_vAd_NoInventory_H_Ecpm");
            return;
        case AdmobGAEvents::VideoAdNoInventory_M_ECPM:
            LogGAEvent("Admob_vAd_NoInventory_M_Ecpm");
            return;
        case AdmobGAEvents::VideoAdNoInventory_L_ECPM:
            LogGAEvent("Admob_vAd_NoInventory_L_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdNoInventory_H_ECPM:
            LogGAEvent("Admob_rAd_NoInventory_H_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdNoInventory_M_ECPM:
            LogGAEvent("Admob_rAd_NoInventory_M_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdNoInventory_L_ECPM:
            LogGAEvent("Admob_rAd_NoInventory_L_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdStarted_H_ECPM:
            LogGAEvent("Admob_rAd_Started_H_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdStarted_M_ECPM:
            LogGAEvent("Admob_rAd_Started_M_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdStarted_L_ECPM:
            LogGAEvent("Admob_rAd_Started_L_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdReward_H_ECPM:
            LogGAEvent("Admob_rAd_Reward_H_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdReward_M_ECPM:
            LogGAEvent("Admob_rAd_Reward_M_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdClicked:
            LogGAEvent("Admob_iAd_Clicked");
            return;
        case AdmobGAEvents::VideoAdClicked:
            LogGAEvent("Admob_vAd_Clicked");
            return;
        case AdmobGAEvents::RewardedAdClicked:
            LogGAEvent("Admob_rAd_Clicked");
            return;
        case AdmobGAEvents::InterstitialAdClosed_High_ECPM:
            LogGAEvent("Admob_iAd_Closed_H_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdClosed_Medium_ECPM:
            LogGAEvent("Admob_iAd_Closed_M_Ecpm");
            return;
        case AdmobGAEvents::InterstitialAdClosed_Low_ECPM:
            LogGAEvent("Admob_iAd_Closed_L_Ecpm");
            return;
        case AdmobGAEvents::VideoAdClosed_High_ECPM:
            LogGAEvent("Admob_vAd_Closed_H_Ecpm");
            return;
        case AdmobGAEvents::VideoAdClosed_Medium_ECPM:
            LogGAEvent("Admob_vAd_Closed_M_Ecpm");
            return;
        case AdmobGAEvents::VideoAdClosed_Low_ECPM:
            LogGAEvent("Admob_vAd_Closed_L_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdClosed_H_ECPM:
            LogGAEvent("Admob_rAd_Closed_H_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdClosed_M_ECPM:
            LogGAEvent("Admob_rAd_Closed_M_Ecpm");
            return;
        case AdmobGAEvents::RewardedAdClosed_L_ECPM:
            LogGAEvent("Admob_rAd_Closed_L_Ecpm");
            return;
        case AdmobGAEvents::AdaptersInitialized:
            LogGAEvent("Admob_Adapters_Initialized");
            return;
        case AdmobGAEvents::AdaptersNotInitialized:
            LogGAEvent("Admob_Adapters_NotInitialized");
            return;
        case AdmobGAEvents::RewardedAdFailedToShow:
            LogGAEvent("Admob_rAd_RewardFailedToShow");
            return;
        case AdmobGAEvents::LoadSmallBanner_H_Ecpm:
            LogGAEvent("Admob_SB_Request_H_Ecpm");
            return;
        case AdmobGAEvents::LoadSmallBanner_M_Ecpm:
            LogGAEvent("Admob_SB_Request_M_Ecpm");
            return;
        case AdmobGAEvents::LoadSmallBanner_L_Ecpm:
            LogGAEvent("Admob_SB_Request_L_Ecpm");
            return;
        case AdmobGAEvents::LoadSmallAdaptiveBanner_H_Ecpm:
            LogGAEvent("Admob_AB_Request_H_Ecpm");
            return;
        case AdmobGAEvents::LoadSmallAdaptiveBanner_M_Ecpm:
            LogGAEvent("Admob_AB_Request_M_Ecpm");
            return;
        case AdmobGAEvents::LoadSmallAdaptiveBanner_L_Ecpm:
            LogGAEvent("Admob_AB_Request_L_Ecpm");
            return;
        case AdmobGAEvents::LoadSmallSmartBanner_H_Ecpm:
            LogGAEvent("Admob_SMB_Request_H_Ecpm");
            return;
        case AdmobGAEvents::LoadSmallSmartBanner_M_Ecpm:
            LogGAEvent("Admob_SMB_Request_M_Ecpm");
            return;
        case AdmobGAEvents::LoadSmallSmartBanner_L_Ecpm:
            LogGAEvent("Admob_SMB_Request_L_Ecpm");
            return;
        case AdmobGAEvents::LoadMediumBanner_H_Ecpm:
            LogGAEvent("Admob_MB_Request_H_Ecpm");
            return;
        case AdmobGAEvents::LoadMediumBanner_M_Ecpm:
            LogGAEvent("Admob_MB_Request_M_Ecpm");
            return;
        case AdmobGAEvents::LoadMediumBanner_L_Ecpm:
            LogGAEvent("Admob_MB_Request_L_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallBanner_H_Ecpm:
            LogGAEvent("Admob_SB_ShowCall_H_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallBanner_M_Ecpm:
            LogGAEvent("Admob_SB_ShowCall_M_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallBanner_L_Ecpm:
            LogGAEvent("Admob_SB_ShowCall_L_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallAdaptiveBanner_H_Ecpm:
            LogGAEvent("Admob_AB_ShowCall_H_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallAdaptiveBanner_M_Ecpm:
            LogGAEvent("Admob_AB_ShowCall_M_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallAdaptiveBanner_L_Ecpm:
            LogGAEvent("Admob_AB_ShowCall_L_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallSmartBanner_H_Ecpm:
            LogGAEvent("Admob_SMB_ShowCall_H_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallSmartBanner_M_Ecpm:
            LogGAEvent("Admob_SMB_ShowCall_M_Ecpm");
            return;
        case AdmobGAEvents::ShowSmallSmartBanner_L_Ecpm:
            LogGAEvent("Admob_SMB_ShowCall_L_Ecpm");
            return;
        case AdmobGAEvents::ShowMediumBanner_H_Ecpm:
            LogGAEvent("Admob_MB_ShowCall_H_Ecpm");
            return;
        case AdmobGAEvents::ShowMediumBanner_M_Ecpm:
            LogGAEvent("Admob_MB_ShowCall_M_Ecpm");
            return;
        case AdmobGAEvents::ShowMediumBanner_L_Ecpm:
            LogGAEvent("Admob_MB_ShowCall_L_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerLoaded_H_Ecpm:
            LogGAEvent("Admob_SB_Loaded_H_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerLoaded_M_Ecpm:
            LogGAEvent("Admob_SB_Loaded_M_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerLoaded_L_Ecpm:
            LogGAEvent("Admob_SB_Loaded_L_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerLoaded_H_Ecpm:
            LogGAEvent("Admob_AB_Loaded_H_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerLoaded_M_Ecpm:
            LogGAEvent("Admob_AB_Loaded_M_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerLoaded_L_Ecpm:
            LogGAEvent("Admob_AB_Loaded_L_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerLoaded_H_Ecpm:
            LogGAEvent("Admob_SMB_Loaded_H_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerLoaded_M_Ecpm:
            LogGAEvent("Admob_SMB_Loaded_M_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerLoaded_L_Ecpm:
            LogGAEvent("Admob_SMB_Loaded_L_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerLoaded_H_Ecpm:
            LogGAEvent("Admob_MB_Loaded_H_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerLoaded_M_Ecpm:
            LogGAEvent("Admob_MB_Loaded_M_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerLoaded_L_Ecpm:
            LogGAEvent("Admob_MB_Loaded_L_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerNoInventory_H_Ecpm:
            LogGAEvent("Admob_SB_NoInventory_H_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerNoInventory_M_Ecpm:
            LogGAEvent("Admob_SB_NoInventory_M_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerNoInventory_L_Ecpm:
            LogGAEvent("Admob_SB_NoInventory_L_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerNoInventory_H_Ecpm:
            LogGAEvent("Admob_AB_NoInventory_H_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerNoInventory_M_Ecpm:
            LogGAEvent("Admob_AB_NoInventory_M_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerNoInventory_L_Ecpm:
            LogGAEvent("Admob_AB_NoInventory_L_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerNoInventory_H_Ecpm:
            LogGAEvent("Admob_SMB_NoInventory_H_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerNoInventory_M_Ecpm:
            LogGAEvent("Admob_SMB_NoInventory_M_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerNoInventory_L_Ecpm:
            LogGAEvent("Admob_SMB_NoInventory_L_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerNoInventory_H_Ecpm:
            LogGAEvent("Admob_MB_NoInventory_H_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerNoInventory_M_Ecpm:
            LogGAEvent("Admob_MB_NoInventory_M_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerNoInventory_L_Ecpm:
            LogGAEvent("Admob_MB_NoInventory_L_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerDisplayed_H_Ecpm:
            LogGAEvent("Admob_SB_Displayed_H_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerDisplayed_M_Ecpm:
            LogGAEvent("Admob_SB_Displayed_M_Ecpm");
            return;
        case AdmobGAEvents::SmallBannerDisplayed_L_Ecpm:
            LogGAEvent("Admob_SB_Displayed_L_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerDisplayed_H_Ecpm:
            LogGAEvent("Admob_AB_Displayed_H_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerDisplayed_M_Ecpm:
            LogGAEvent("Admob_AB_Displayed_M_Ecpm");
            return;
        case AdmobGAEvents::SmallAdaptiveBannerDisplayed_L_Ecpm:
            LogGAEvent("Admob_AB_Displayed_L_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerDisplayed_H_Ecpm:
            LogGAEvent("Admob_SMB_Displayed_H_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerDisplayed_M_Ecpm:
            LogGAEvent("Admob_SMB_Displayed_M_Ecpm");
            return;
        case AdmobGAEvents::SmallSmartBannerDisplayed_L_Ecpm:
            LogGAEvent("Admob_SMB_Displayed_L_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerDisplayed_H_Ecpm:
            LogGAEvent("Admob_MB_Displayed_H_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerDisplayed_M_Ecpm:
            LogGAEvent("Admob_MB_Displayed_M_Ecpm");
            return;
        case AdmobGAEvents::MediumBannerDisplayed_L_Ecpm:
            LogGAEvent("Admob_MB_Displayed_L_Ecpm");
            return;
        case AdmobGAEvents::InterstialOffline:
            Logging::Log("QV >> Admob_iad_ShowCall_Offline");
            return;
        default:
            // The dashboards keep no event for the other steps.
            return;
    }
}

void AdmobGA_Helper::LogGAEvent(const std::string& log) {
    Constant::LogDesignEvent(log);
}
