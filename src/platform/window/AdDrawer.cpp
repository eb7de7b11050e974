/*
 * Turns the ad state that AdScreen reports into ImGui draw calls, afresh on each Draw. Rectangles
 * and sizes arrive in layout units: Corners maps the rectangles through the letterbox and S scales
 * lengths, while the full-screen backdrop takes the window's own size. Banners go down first and
 * the full-screen ad last, since later calls paint over earlier ones. The close control and the ad
 * body use the same AdScreen rectangles that its Press tests, so picture and touch area move
 * together.
 */
#include "platform/window/AdDrawer.h"

#include <algorithm>
#include <string>

#include "platform/window/UiFonts.h"

namespace {

const ImU32 kBadge = IM_COL32(245, 180, 0, 255);
const ImU32 kInk = IM_COL32(30, 34, 40, 255);

// With no default case, Banner and a value outside the enum both leave the switch and read
// "Banner".
const char* FormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case AdFormat::Banner:
            break;
    }
    return "Banner";
}

// The unit's price tier, as our sample ids end ("…/high").
std::string Tier(const std::string& unitId) {
    // An id without a slash is shown whole, and one ending in a slash gives an empty tier.
    const auto slash = unitId.rfind('/');
    return slash == std::string::npos ? unitId : unitId.substr(slash + 1);
}

}  // namespace

void AdDrawer::Corners(const AdScreen::Rect& r, ImVec2& min, ImVec2& max) const {
    const glm::vec2 a = box_.ToWindow({r.x, r.y}), b = box_.ToWindow({r.x + r.w, r.y + r.h});
    min = {a.x, a.y};
    max = {b.x, b.y};
}

void AdDrawer::Caption(const char* text, const AdScreen::Rect& r, float pixels, ImU32 color,
                       bool left) const {
    ImVec2 min, max;
    Corners(r, min, max);
    UiFonts::Style style;
    style.pixels = S(pixels);
    // The minimum is capped by the wanted size, so it never exceeds it: at scale 0.5 a 12-unit
    // caption wants 6 pixels, and its minimum is 6 rather than 8.
    style.minPixels = std::min(style.pixels, std::max(8.0f, S(9)));
    style.color = color;
    style.shadow = false;
    style.align = left ? UiFonts::Align::Left : UiFonts::Align::Centre;
    fonts_.Draw(list_, text, min, max, style);
}

void AdDrawer::Draw(AdScreen& ads, int width, int height) {
    for (const auto& banner : AdScreen::Banners()) Banner(banner);
    // OnShow also updates which ad is followed, so drawing can be what starts a new ad's clock.
    if (auto shown = ads.OnShow()) FullScreen(*shown, width, height);
}

void AdDrawer::Banner(const AdScreen::Banner& banner) {
    const AdScreen::Rect& r = banner.rect;
    ImVec2 min, max;
    Corners(r, min, max);
    // ImGui takes the four colours clockwise from the top left.
    list_.AddRectFilledMultiColor(min, max, IM_COL32(250, 250, 246, 255),
                                  IM_COL32(232, 240, 250, 255), IM_COL32(214, 228, 246, 255),
                                  IM_COL32(240, 240, 236, 255));
    list_.AddRect(min, max, IM_COL32(120, 130, 140, 255), 0, 0, std::max(1.0f, S(2)));
    // The badge is 45% of the banner's height, up to 40 units: an 80-unit banner gets 36, and a
    // mark 50.4 wide.
    const float badge = std::min(r.h * 0.45f, 40.0f);
    const AdScreen::Rect mark{r.x + 6, r.y + 6, badge * 1.4f, badge};
    ImVec2 bmin, bmax;
    Corners(mark, bmin, bmax);
    list_.AddRectFilled(bmin, bmax, kBadge, S(4));
    Caption("Ad", mark, badge * 0.7f, kInk);
    // One line on a phone-wide banner, the longer text where there is room.
    const std::string text =
        std::string(r.w >= 800 || r.h >= 200 ? "Sample ad: the hunter's outfitter" : "Sample ad") +
        "  ·  " + Tier(banner.view->unitId());
    Caption(text.c_str(), {r.x + mark.w + 16, r.y + 4, r.w - mark.w - 24, r.h - 8},
            std::min(r.h * 0.4f, 32.0f), kInk);
}

void AdDrawer::FullScreen(const AdScreen::FullScreen& ad, int width, int height) {
    // Over the whole window: an ad is the device's, not the layout's.
    list_.AddRectFilled(ImVec2(0, 0), ImVec2(static_cast<float>(width), static_cast<float>(height)),
                        IM_COL32(18, 22, 28, 255));
    ImVec2 min, max;
    Corners(AdScreen::kAdBody, min, max);
    list_.AddRectFilledMultiColor(min, max, IM_COL32(38, 92, 60, 255), IM_COL32(64, 130, 84, 255),
                                  IM_COL32(30, 70, 50, 255), IM_COL32(22, 54, 40, 255));
    list_.AddRect(min, max, IM_COL32(200, 220, 200, 255), S(12), 0, std::max(1.0f, S(3)));
    const AdScreen::Rect body = AdScreen::kAdBody;
    Caption("Sample advertisement", {body.x, body.y + 90, body.w, 90}, 64,
            IM_COL32(255, 255, 255, 255));
    Caption("Tap to visit the advertiser", {body.x, body.y + 200, body.w, 50}, 30,
            IM_COL32(220, 236, 220, 255));
    const std::string unit = ad.unitId;
    Caption(unit.c_str(), {body.x, body.y + body.h - 60, body.w, 40}, 20,
            IM_COL32(170, 190, 170, 255));

    // The corner: what kind of ad it is.
    const AdScreen::Rect mark{24, 28, 56, 40};
    Corners(mark, min, max);
    list_.AddRectFilled(min, max, kBadge, S(6));
    Caption("Ad", mark, 28, kInk);
    Caption(FormatLabel(ad.format), {96, 28, 500, 40}, 28, IM_COL32(235, 235, 235, 255), true);

    const AdScreen::Rect close = AdScreen::kCloseControl;
    const ImVec2 centre = [&] {
        const glm::vec2 c = box_.ToWindow({close.x + close.w / 2, close.y + close.h / 2});
        return ImVec2(c.x, c.y);
    }();
    // Half of the 72-unit control less 4 gives 32 units before scaling. Presses count over the
    // whole square, a little more than the circle shown.
    const float radius = S(close.w / 2 - 4);
    if (ad.rewarded) {
        // How far the reward is: a bar along the bottom of the ad.
        const float done =
            static_cast<float>(std::clamp(ad.shownFor / AdScreen::kRewardSeconds, 0.0, 1.0));
        const AdScreen::Rect track{body.x, body.y + body.h + 24, body.w, 14};
        Corners(track, min, max);
        list_.AddRectFilled(min, max, IM_COL32(60, 66, 74, 255), S(7));
        // min and max still hold the track here, so the fill grows from its left edge: 2 seconds
        // of 5 make done 0.4, or 352 of the 880 units. The clamp keeps the fill inside the track
        // once shownFor passes five.
        list_.AddRectFilled(min, ImVec2(min.x + (max.x - min.x) * done, max.y), kBadge, S(7));
        // OnShow keeps countdown at 1 or more until the ad has been watched, so zero here means
        // the full time has passed.
        const std::string note = ad.countdown > 0
                                     ? "Reward in " + std::to_string(ad.countdown) + " s"
                                     : std::string("Reward earned");
        Caption(note.c_str(), {close.x - 330, close.y + 16, 310, 40}, 28,
                IM_COL32(235, 235, 235, 255));
    }
    // The ring with its number and the disc with its cross never apply together, as OnShow sets
    // closable only when no countdown is left. An interstitial has no countdown and gets the cross
    // at once.
    if (ad.countdown > 0) {
        list_.AddCircle(centre, radius, IM_COL32(235, 235, 235, 255), 48, std::max(1.0f, S(3)));
        const std::string n = std::to_string(ad.countdown);
        Caption(n.c_str(), close, 34, IM_COL32(235, 235, 235, 255));
    } else if (ad.closable) {
        list_.AddCircleFilled(centre, radius, IM_COL32(235, 235, 235, 255), 48);
        const float arm = radius * 0.45f;
        const float line = std::max(2.0f, S(5));
        list_.AddLine(ImVec2(centre.x - arm, centre.y - arm),
                      ImVec2(centre.x + arm, centre.y + arm), kInk, line);
        list_.AddLine(ImVec2(centre.x - arm, centre.y + arm),
                      ImVec2(centre.x + arm, centre.y - arm), kInk, line);
    }
}
