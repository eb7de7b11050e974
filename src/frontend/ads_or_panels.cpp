/*
 * Acts in one of two ways when enabled: it shows a randomly picked panel after two real seconds,
 * or loads a scene after time_to_load scaled seconds. The panel stays until no() hides it and
 * either starts the same Load or switches the object off. OnEnable draws index before the wait,
 * and ShowPanel reads it afterwards.
 */
#include "frontend/ads_or_panels.h"

#include <string>

#include "ads/ShowAds.h"
#include "frontend/loading_.h"
#include "gameplay/for_coins.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"

void ads_or_panels::OnEnable() {
    loading_* bar = gameObject()->GetComponent<loading_>();
    if (no_need_for_choice) {
        instance = std::static_pointer_cast<ads_or_panels>(shared_from_this());
        // With no panels, whatever is drawn fails ShowPanel's range check, which warns and shows
        // nothing.
        index = Random::Range(0, static_cast<int>(panels.size()));
        Debug::Log("panel to be display");
        // The panel replaces the bar's own closing.
        if (bar) {
            bar->off_after_complete = false;
            bar->SetEnabled(true);
        }
        HidePanels();
        StartCoroutine(ShowPanel());
        return;
    }
    if (bar) bar->SetEnabled(true);
    StartCoroutine(Load());
}

void ads_or_panels::References(RefVisitor& v) {
    v(panels);
}

// Real time: the panel comes also while game time is frozen.
Sequence ads_or_panels::ShowPanel() {
    co_await WaitForSecondsRealtime(2);
    if (index < 0 || static_cast<size_t>(index) >= panels.size()) {
        Debug::Warn("ads_or_panels: panel " + std::to_string(index) + " of " +
                    std::to_string(panels.size()) + " does not exist; none is shown");
        co_return;
    }
    if (panels[index]) panels[index]->SetActive(true);
}

Sequence ads_or_panels::Load() {
    co_await WaitForSeconds(time_to_load);
    // An index outside the build list is refused, with a warning, by the load.
    SceneManager::LoadScene(back_btn ? SceneManager::GetActiveScene().buildIndex - 1 : scene_index);
}

void ads_or_panels::HidePanels() {
    for (auto& panel : panels)
        if (panel) panel->SetActive(false);
}

void ads_or_panels::no() {
    HidePanels();
    // With win_panel set, ShowAds is left as it is.
    if (!win_panel)
        if (ShowAds* ads = gameObject()->GetComponent<ShowAds>()) ads->SetEnabled(true);
    if (sceneload_) {
        StartCoroutine(Load());
        // Returning here keeps the object active while Load is still waiting.
        return;
    }
    gameObject()->SetActive(false);
    if (for_coins* complete = Present(for_coins::instance)) complete->for_banner();
}
