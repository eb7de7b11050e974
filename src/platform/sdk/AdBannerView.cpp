#include "platform/sdk/AdBannerView.h"

#include "platform/sdk/AdNetwork.h"

namespace {
constexpr int64_t kClickValueMicros = 5000;
}

void AdBannerView::Show() {
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    visible_ = true;
}

void AdBannerView::Hide() {
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    visible_ = false;
}

void AdBannerView::SetPosition(AdPosition position) {
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    position_ = position;
}

bool AdBannerView::IsVisible() const {
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    return visible_ && !IsDestroyed();
}

AdPosition AdBannerView::GetPosition() const {
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    return position_;
}

bool AdBannerView::IsShowingAd() const {
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    return visible_ && !IsDestroyed() && state_ == State::Loaded;
}

void AdBannerView::Click() {
    if (!IsShowingAd()) return;
    OnSdkThread(0, [](AdObject& self) {
        auto& view = static_cast<AdBannerView&>(self);
        view.OnAdOpening.Invoke();
        view.OnPaidEvent.Invoke(AdValue{kClickValueMicros, "USD"});
        view.OnAdClosed.Invoke();
    });
}
