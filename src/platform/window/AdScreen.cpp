/*
 * Decides which ads cover the layout and what a press on them does. OnShow runs Follow first,
 * which restarts the clock and clears the payment when a different ad appears, and both Frame and
 * Press work from its answer. OnShow only reports the countdown; it takes a call to Frame to pay
 * the reward. Banner rectangles are worked out again on each call.
 */
#include "platform/window/AdScreen.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Letterbox.h"

namespace {

bool Inside(const Widget::Rect& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

// Compares owners, not addresses: the weak pointer keeps its control block, so a new ad at a dead
// one's address still counts as different.
bool SameAd(const std::weak_ptr<AdFullScreen>& a, const std::shared_ptr<AdFullScreen>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void AdScreen::Follow() {
    auto ad = AdFullScreen::OnShow();
    if (!ad) {
        // Forgetting the ad makes even the same one start from zero when it is shown again.
        seen_.reset();
        return;
    }
    if (SameAd(seen_, ad) && !seen_.expired()) return;
    seen_ = ad;
    since_ = Time::realtimeSinceStartup();
    paid_ = false;
}

std::optional<AdScreen::FullScreen> AdScreen::OnShow() {
    Follow();
    auto ad = seen_.lock();
    if (!ad) return std::nullopt;
    FullScreen out;
    out.format = ad->format();
    out.unitId = ad->unitId();
    out.rewarded = out.format != AdFormat::Interstitial;
    out.shownFor = std::max(0.0, Time::realtimeSinceStartup() - since_);
    // paid_ counts as watched because Frame accepts a time 1e-9 short of five seconds.
    const bool watched = paid_ || out.shownFor >= kRewardSeconds;
    // The countdown is rounded up: 3.2 seconds in, 1.8 remain and it reads 2.
    if (out.rewarded && !watched)
        out.countdown = std::max(1, static_cast<int>(std::ceil(kRewardSeconds - out.shownFor)));
    out.closable = !out.rewarded || watched;
    return out;
}

void AdScreen::Frame() {
    auto shown = OnShow();
    if (!shown || !shown->rewarded || paid_ || shown->shownFor + 1e-9 < kRewardSeconds) return;
    // Set before the call, so a Frame entered from within it returns early.
    paid_ = true;
    AdFullScreen::RewardOnShow();  // false when a script's reward came first: paid once
}

bool AdScreen::HoldsGame() {
    return AdFullScreen::OnShow() != nullptr;
}

bool AdScreen::Press(glm::vec2 at) {
    if (auto shown = OnShow()) {
        // The control lies outside the body, so pressing it before the ad is closable does
        // nothing, yet the press is still taken.
        if (shown->closable && Inside(kCloseControl, at))
            AdFullScreen::CloseOnShow();
        else if (Inside(kAdBody, at))
            AdFullScreen::ClickOnShow();
        return true;  // the ad covers everything
    }
    auto banners = Banners();
    // Back to front, so the top banner wins where two overlap. The list's shared pointer keeps the
    // view alive while Click runs.
    for (auto it = banners.rbegin(); it != banners.rend(); ++it)
        if (Inside(it->rect, at)) {
            it->view->Click();
            return true;
        }
    return false;
}

std::vector<AdScreen::Banner> AdScreen::Banners() {
    std::vector<Banner> out;
    for (auto& view : AdBannerView::Showing())
        out.push_back({BannerRect(view->GetSize(), view->GetPosition()), view});
    return out;
}

// A negative width means the whole layout width; a negative height becomes 0, which Inside never
// hits. A 320x50 banner is 512x80 units, so its centred x is 384 and Bottom puts y at 640.
AdScreen::Rect AdScreen::BannerRect(AdSize size, AdPosition position) {
    const float W = Letterbox::kWidth, H = Letterbox::kHeight;
    const float w = size.width < 0 ? W : std::min(W, static_cast<float>(size.width) * kLayoutPerDp);
    const float h = std::min(H, static_cast<float>(std::max(size.height, 0)) * kLayoutPerDp);
    float x = (W - w) / 2, y = 0;
    switch (position) {
        case AdPosition::Top:
            break;
        case AdPosition::Bottom:
            y = H - h;
            break;
        case AdPosition::TopLeft:
            x = 0;
            break;
        case AdPosition::TopRight:
            x = W - w;
            break;
        case AdPosition::BottomLeft:
            x = 0, y = H - h;
            break;
        case AdPosition::BottomRight:
            x = W - w, y = H - h;
            break;
        case AdPosition::Center:
            y = (H - h) / 2;
            break;
    }
    return {x, y, w, h};
}

const char* AdScreen::PositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "?";
}
