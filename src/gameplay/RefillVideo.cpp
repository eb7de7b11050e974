#include "gameplay/RefillVideo.h"

#include "ads/MediationHandler.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdFullScreen.h"

void RefillVideo::Watch() {
    if (AdFullScreen::OnShow()) return;  // an ad covers the button: not the player's press
    auto* ads = GameObject::FindObjectOfType<MediationHandler>(true);
    if (!ads || !ads->IsRewardedAdReady()) {
        Debug::Log("reload panel: no rewarded video is loaded, nothing granted");
        // After a failure at the cheapest tier nothing else would ask again.
        if (ads) ads->LoadRewardedVideo();
        return;
    }
    Ref<RefillVideo> self = this;
    ads->ShowRewardedVideo([self] {
        if (self) self->earned_ = true;
    });
}

void RefillVideo::Update() {
    if (!earned_ || AdFullScreen::OnShow()) return;
    earned_ = false;
    LevelManager* flow = LevelManager::Instance();
    // A coin refill in between has cleared the request: nothing twice.
    if (!flow || !flow->give_reward) return;
    Debug::Log("reload panel: rewarded video watched, bullets and time granted");
    flow->give_some_bullets();
}
