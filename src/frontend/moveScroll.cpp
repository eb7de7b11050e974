/*
 * Plays a two-part scroll over the level list each time it is enabled: to the far end, then back
 * to a position worked out from the stored level. One coroutine spaces the steps with timed waits
 * and shows the play button last.
 */
#include "frontend/moveScroll.h"

#include <sstream>

#include "frontend/LevelSelect.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/kits/TweenRunner.h"
#include "state/Selection.h"

void moveScroll::OnEnable() {
    const auto set = Selection::SelectedSet();
    // Without a selected set there is no stored level to look up, so the scroll returns to the
    // start.
    level_index = set ? LevelSelect::StoredLevel(*set) : 1;
    StartCoroutine(Scroll());
}

Sequence moveScroll::Scroll() {
    const TweenSettings scroll{.duration = kScrollSeconds};
    co_await WaitForSeconds(0.2);
    if (ScrollView* view = my_scrol.Get())
        TweenRunner::HorizontalNormalizedPos(*view, 1.0f, scroll);
    // This wait is 0.2 s longer than the tween, so the first scroll has ended before the second
    // begins.
    co_await WaitForSeconds(kSettleSeconds);
    // With the default factor of 0.1, level 4 gives 0.1 * 3 = 0.3.
    value = level_index == 1 ? 0.0f : factor * static_cast<float>(level_index - 1);
    if (ScrollView* view = my_scrol.Get())
        TweenRunner::HorizontalNormalizedPos(*view, value, scroll);
    std::ostringstream line;
    line << "scroll to " << value;
    Debug::Log(line.str());
    co_await WaitForSeconds(kSettleSeconds);
    if (LevelSelect* list = Present(LevelSelect::instance))
        if (GameObject* play = list->select_btn_auto.Get()) play->SetActive(true);
}
