/*
 * Creates banner views, remembers them weakly and answers which ones are on screen. A view shows
 * an ad only when it is visible, not destroyed and loaded, and these checks are made under the
 * network's StateMutex. A click passes the same test and then raises its events through the SDK
 * thread.
 */
#include "platform/sdk/AdBannerView.h"

#include "platform/sdk/AdNetwork.h"

namespace {
// Millionths of a dollar: 5000 is 0.005 USD.
constexpr int64_t kClickValueMicros = 5000;

// Every view made, as the device's screen knows them; StateMutex.
std::vector<std::weak_ptr<AdBannerView>>& Made() {
    static std::vector<std::weak_ptr<AdBannerView>> views;
    return views;
}
}  // namespace

std::shared_ptr<AdBannerView> AdBannerView::Create(std::string unitId, AdSize size,
                                                   AdPosition position) {
    // The constructor is private and out of reach for make_shared, hence the plain new.
    auto view = std::shared_ptr<AdBannerView>(new AdBannerView(std::move(unitId), size, position));
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    auto& made = Made();
    // Expired entries are dropped on each creation, so the list does not grow with dead views.
    // Appending keeps creation order, which gives Showing its oldest-first result.
    std::erase_if(made, [](const auto& v) { return v.expired(); });
    made.push_back(view);
    return view;
}

std::vector<std::shared_ptr<AdBannerView>> AdBannerView::Showing() {
    std::vector<std::shared_ptr<AdBannerView>> out;
    std::lock_guard lock(AdNetwork::Get().StateMutex());
    // Locking the weak pointer keeps a view alive while its state is read, and afterwards for as
    // long as the caller holds the result.
    for (const auto& weak : Made())
        if (auto view = weak.lock();
            view && view->visible_ && !view->IsDestroyed() && view->state_ == State::Loaded)
            out.push_back(std::move(view));
    return out;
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
    // One task raises all three events, which fixes their order: opening, paid, closed.
    OnSdkThread(0, [](AdObject& self) {
        auto& view = static_cast<AdBannerView&>(self);
        view.OnAdOpening.Invoke();
        view.OnPaidEvent.Invoke(AdValue{kClickValueMicros, "USD"});
        view.OnAdClosed.Invoke();
    });
}
