/*
 * Sends each overridden ad call to one of two private Note helpers, which write the call's name
 * and, for the banner shows, the position. The object keeps no state, so a test reads the calls
 * back from the captured debug lines.
 */
#pragma once
#include <string>

#include "ads/MediationHandler.h"
#include "platform/core/Debug.h"

// An ad interface that answers nothing and writes each call it gets to the
// debug log ("ads: ShowMediumBanner 1"), for screens tested without a network.
class RecordingAds : public MediationHandler {
  public:
    // Returning Note's result logs the question and answers false in one step. The queries
    // therefore leave lines too, which a test comparing the whole log has to expect.
    bool IsRewardedAdReady() override { return Note("IsRewardedAdReady"); }
    bool IsRewardedInterstitialAdReady() override { return Note("IsRewardedInterstitialAdReady"); }
    bool IsMediumBannerReady() override { return Note("IsMediumBannerReady"); }
    bool IsSmallBannerReady() override { return Note("IsSmallBannerReady"); }
    bool IsSmallAdaptiveBannerReady() override { return Note("IsSmallAdaptiveBannerReady"); }
    bool IsSmallSmartBannerReady() override { return Note("IsSmallSmartBannerReady"); }
    bool IsVideoAdReady() override { return Note("IsVideoAdReady"); }
    bool IsInterstitialAdReady() override { return Note("IsInterstitialAdReady"); }
    // Loading changes no answer: after LoadSmallBanner, IsSmallBannerReady still returns false.
    void LoadSmallBanner() override { Note("LoadSmallBanner"); }
    void LoadMediumBanner() override { Note("LoadMediumBanner"); }
    void LoadSmallAdaptiveBanner() override { Note("LoadSmallAdaptiveBanner"); }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    void LoadVideo() override { Note("LoadVideo"); }
    void LoadRewardedVideo() override { Note("LoadRewardedVideo"); }
    void LoadRewardedInterstitial() override { Note("LoadRewardedInterstitial"); }
    void ShowInterstitial() override { Note("ShowInterstitial"); }
    void ShowVideo() override { Note("ShowVideo"); }
    // The second argument selects the Note overload that adds the position.
    void ShowSmallBanner(AdPosition pos) override { Note("ShowSmallBanner", pos); }
    void ShowSmallAdaptiveBanner(AdPosition pos) override { Note("ShowSmallAdaptiveBanner", pos); }
    void ShowSmallSmartBanner(AdPosition pos) override { Note("ShowSmallSmartBanner", pos); }
    void ShowMediumBanner(AdPosition pos) override { Note("ShowMediumBanner", pos); }
    void HideSmallBannerEvent() override { Note("HideSmallBannerEvent"); }
    void HideSmallAdaptiveBannerEvent() override { Note("HideSmallAdaptiveBannerEvent"); }
    void HideSmallSmartBannerEvent() override { Note("HideSmallSmartBannerEvent"); }
    void HideMediumBannerEvent() override { Note("HideMediumBannerEvent"); }
    // The delegate is left unnamed and is never called, so a screen waiting for its reward does
    // not get one from here.
    void ShowRewardedVideo(RewardUserDelegate) override { Note("ShowRewardedVideo"); }
    void ShowRewardedInterstitialAd(RewardUserDelegate) override {
        Note("ShowRewardedInterstitialAd");
    }

  private:
    // The result is always false; the load, hide and full-screen show calls ignore it.
    static bool Note(const std::string& call) {
        Debug::Log("ads: " + call);
        return false;
    }
    // The position is written as the enumerator's number, so renumbering AdPosition would change
    // the lines that tests expect.
    static void Note(const std::string& call, AdPosition pos) {
        Debug::Log("ads: " + call + " " + std::to_string(static_cast<int>(pos)));
    }
};
