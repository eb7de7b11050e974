#pragma once
#include <string>

// The ad unit ids of one deployment (a production and a test record are
// filled in the scene). ADMOB_APP_ID is not read by the manager.
struct AdmobId {
    std::string ADMOB_APP_ID;
    std::string ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM;
    std::string ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM;
    std::string ADMOB_INTERTITIAL_AD_ID_LOW_ECPM;
    std::string ADMOB_VIDEO_AD_ID_HIGH_ECPM;
    std::string ADMOB_VIDEO_AD_ID_MEDIUM_ECPM;
    std::string ADMOB_VIDEO_AD_ID_LOW_ECPM;
    std::string ADMOB_BANNER_AD_ID_HIGH__ECPM;
    std::string ADMOB_BANNER_AD_ID_MEDIUM__ECPM;
    std::string ADMOB_BANNER_AD_ID_LOW__ECPM;
    std::string ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM;
    std::string ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM;
    std::string ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM;
    std::string ADMOB_REWARDED_AD_ID_High_ECPM;
    std::string ADMOB_REWARDED_AD_ID_Medium_ECPM;
    std::string ADMOB_REWARDED_AD_ID_Low_ECPM;
    std::string ADMOB_REWARDED_INTERSTITIAL_AD_ID;
};
