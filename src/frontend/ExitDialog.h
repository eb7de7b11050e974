#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

// The exit confirmation's cross-promotion picture: one entry chosen at random
// each time the dialog opens, its link opened on a tap.
class ExitDialog : public Component {
  public:
    struct Ads {
        std::string _image;  // sprite
        std::string _url;
        std::string BundleId;
    };

    Ref<Image> _adsImage;
    std::vector<Ads> adsArray;
    int random = 0;  // the entry shown this time

    void OnEnable() override;
    void References(RefVisitor& v) override { v(_adsImage); }

    void OnAdsButtonClick();
};
