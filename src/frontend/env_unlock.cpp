/*
 * Opens the earned snow environments when enabled and narrows the environment buttons to one
 * mode's pair. OnEnable goes through ModeSelection's SnowUnlocks and, for a row whose condition
 * holds, stores its key and opens the matching button. The selection handlers differ in the first
 * index they pass to ShowPair, which also records the mode in ModeSelection.
 */
#include "frontend/env_unlock.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/Selection.h"
#include "state/TableEntry.h"

void env_unlock::OnEnable() {
    if (GameObject* o = select_auto.Get()) o->SetActive(true);
    if (GameObject* o = modes.Get()) o->SetActive(false);
    const Preferences& progress = Preferences::Instance();
    Debug::Log(std::to_string(progress.Level_new()));
    auto& store = PrefsStore::Current();
    for (size_t i = 0; i < ModeSelection::SnowUnlocks().size(); ++i) {
        const ModeSelection::Unlock& row = ModeSelection::SnowUnlocks()[i];
        if (!row.open(progress)) continue;
        Debug::Log(row.line);
        store.Set(row.key, 1);
        // The snow button of mode i's pair: dinosaur 1, deer 3, safari 5.
        ModeSelection::OpenButton(Button(static_cast<int>(i) * 2 + 1));
    }
}

void env_unlock::OnDisable() {
    if (GameObject* o = modes.Get()) o->SetActive(true);
}

void env_unlock::References(RefVisitor& v) {
    v(envinment);
    v(modes);
    v(select_auto);
}

GameObject* env_unlock::Button(int i) const {
    // Entry counts from 1, so button 5 is asked for as 6.
    const Ref<GameObject>* button = Entry(envinment, i + 1, "env_unlock.envinment");
    return button ? button->Get() : nullptr;
}

void env_unlock::ShowPair(int first, int mode, std::string_view who) {
    // Checked before anything changes, so a refused mode leaves the buttons and mode_index as they
    // were.
    if (!ModeSelection::CheckMode(mode, who)) return;
    for (const Ref<GameObject>& b : envinment)
        if (GameObject* o = b.Get()) o->SetActive(false);
    // A first index of 2 shows buttons 2 and 3, the deer's jungle and snow.
    for (int i : {first, first + 1})
        if (GameObject* o = Button(i)) o->SetActive(true);
    ModeSelection::Current().mode_index = mode;
}

// The handlers' names do not say which pair they show: the scene wires each
// mode button to the one that shows its own environments.
void env_unlock::safari_selection(int mode) {
    ShowPair(0, mode, "env_unlock.safari_selection");
}

void env_unlock::deer_selection(int mode) {
    ShowPair(2, mode, "env_unlock.deer_selection");
}

void env_unlock::dino_selection(int mode) {
    ShowPair(4, mode, "env_unlock.dino_selection");
}
