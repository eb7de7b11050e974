/*
 * Runs the gameplay HUD: enabling it applies the chosen scenery and gun material, resets time and
 * sensitivity, and then publishes the instance other components call. Zoom travels both ways
 * between the slider and the gun: for_zoom pushes the slider's value into the gun, and FollowZoom
 * brings the gun's state back to the slider. The remaining methods answer buttons or game events
 * by switching objects, changing shared settings or loading scenes. References may be unset, so
 * the methods test them before use.
 */
#include "gameplay/Gameplay_Manager.h"

#include <cmath>
#include <string>

#include "gameplay/HuntEnvironment.h"
#include "gameplay/LevelManager.h"
#include "gameplay/hand_handler.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/GunBase.h"
#include "platform/render/Renderer.h"
#include "platform/store/PrefsStore.h"
#include "state/GameManager.h"
#include "state/MenuChoices.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// For widgets such as the crosshair image: it switches the whole object that holds the widget, not
// the widget alone.
template <class T>
void Show(const Ref<T>& widget, bool shown) {
    if (widget && widget->gameObject()) widget->gameObject()->SetActive(shown);
}

// A sound object plays when it becomes active, so hiding and showing replays it.
void Restart(const Ref<GameObject>& object) {
    if (!object) return;
    object->SetActive(false);
    object->SetActive(true);
}

}  // namespace

// Looked up afresh on each call, so no gun pointer is kept here; callers must handle null.
GunBase* Gameplay_Manager::KitGun() const {
    return gun ? gun->GetComponentInChildren<GunBase>(true) : nullptr;
}

void Gameplay_Manager::OnEnable() {
    if (envirment_) enable_env_free_mode(HuntEnvironment::Current());

    // The selected gun's look on the visible model.
    if (my_gun) {
        const int selected = MenuChoices::counter;
        // With three materials, guns 0 to 2 pass; a negative or larger number leaves the model's
        // look as it was and logs a warning.
        if (selected >= 0 && static_cast<size_t>(selected) < new_texture.size()) {
            const std::string& material = new_texture[static_cast<size_t>(selected)];
            if (auto* body = my_gun->GetComponent<Renderer>()) body->material = material;
            if (GameObject* part = my_gun->GetChild(0))
                if (auto* r = part->GetComponent<Renderer>()) r->material = material;
        } else {
            Debug::Warn("Gameplay_Manager: no new_texture for gun " + std::to_string(selected) +
                        " (" + std::to_string(new_texture.size()) + " materials)");
        }
    }

    // Time scale is shared by the whole game, so a pause or slow motion left over from before must
    // be undone here.
    Time::timeScale = 1;
    reset_slider_values();
    instance = std::static_pointer_cast<Gameplay_Manager>(shared_from_this());
    Debug::Log(std::to_string(GameManager::Instance().CurrentLevel));
}

void Gameplay_Manager::References(RefVisitor& v) {
    v(jeep);
    v(zoom_sound);
    v(slider_zoom_sound);
    v(my_gun);
    v(foot_step_sound);
    v(envirment_);
    v(scope);
    v(autofire_);
    v(great_job);
    v(player);
    v(kill_tag);
    v(senstvit_slider);
    v(hud_);
    v(gun);
    v(cross_img);
    v(gun_cam);
    v(hit_effect);
    v(slider_);
}

void Gameplay_Manager::enable_env_free_mode(int n) {
    if (!envirment_) return;
    // Hiding every child first means one variant at most is left showing; a bad n leaves them all
    // hidden.
    for (auto& child : envirment_->children()) child->SetActive(false);
    if (GameObject* shown = envirment_->GetChild(static_cast<size_t>(n)); shown && n >= 0)
        shown->SetActive(true);
    else
        Debug::Warn("Gameplay_Manager: envirment_ has no child " + std::to_string(n));
}

void Gameplay_Manager::senstivity_change() {
    if (!senstvit_slider) return;
    const float value = senstvit_slider->value();
    if (GunBase* g = KitGun()) g->MouseSensitive = value;
    PrefsStore::Current().Set(Keys::slider_value, value);
}

void Gameplay_Manager::reset_slider_values() {
    auto& store = PrefsStore::Current();
    // The default is written before it is read back, so each enable starts at 2 whatever
    // senstivity_change saved earlier. Gun, store and slider then agree.
    store.Set(Keys::slider_value, 2.0f);
    const float value = store.Get(Keys::slider_value);
    Debug::Log("slider" + ShortestText(value));
    if (GunBase* g = KitGun()) g->MouseSensitive = value;
    if (senstvit_slider) senstvit_slider->SetValue(value);
}

void Gameplay_Manager::for_zoom() {
    if (!slider_) return;
    const float value = slider_->value();
    Restart(slider_zoom_sound);

    GunBase* g = KitGun();
    if (g) {
        // Each whole number starts a zoom level's band: 1.7 gives level 1. With three levels the
        // last index is 2, so a value of 3 is logged and held at 2. A gun with an empty zoom list
        // gets index 0.
        int level = static_cast<int>(std::floor(value));
        const int last = static_cast<int>(g->ZoomFOVLists.size()) - 1;
        if (level < 0 || level > last) {
            Debug::Warn("Gameplay_Manager: zoom slider value " + ShortestText(value) +
                        " is beyond the gun's " + std::to_string(last + 1) + " zoom levels");
            level = level < 0 || last < 0 ? 0 : last;
        }
        g->IndexZoom = level;
    }

    auto* hint =
        slider_->gameObject() ? slider_->gameObject()->GetComponent<hand_handler>() : nullptr;
    // Only the very bottom of the slider means no zoom. A value of 0.4 floors to level 0 but still
    // zooms, so the test uses the raw value and not the level.
    if (value > 0) {
        Show(cross_img, false);
        if (g) g->Zooming = true;
        if (hint) hint->hand_off();
    } else {
        if (g) g->Zooming = false;
        Show(cross_img, true);
        if (hint) hint->hand_on();
    }
}

void Gameplay_Manager::FollowZoom() {
    GunBase* g = KitGun();
    if (!slider_ || !g) return;
    // The half keeps level 0 apart from "not zooming", which is 0: level 0 becomes 0.5 and level 2
    // becomes 2.5. Flooring in for_zoom gives the same level back.
    const float value = g->Zooming ? static_cast<float>(g->IndexZoom) + 0.5f : 0.0f;
    slider_->SetValueWithoutNotify(value);
    // The hint points at the slider only while it is at 0, as when it is slid.
    if (auto* hint =
            slider_->gameObject() ? slider_->gameObject()->GetComponent<hand_handler>() : nullptr) {
        if (value > 0)
            hint->hand_off();
        else
            hint->hand_on();
    }
}

void Gameplay_Manager::for_night_button() {
    // The count acts as a toggle: the first press makes it 1 and turns night vision on, the second
    // makes it 2, resets it to 0 and turns it off. Calling night_vision or night_vission_off
    // directly does not move the count.
    last_pressed += 1;
    Debug::Log(std::to_string(last_pressed));
    if (last_pressed <= 1) {
        night_vision();
    } else {
        last_pressed = 0;
        night_vission_off();
    }
}

std::vector<Ref<GameObject>> Gameplay_Manager::LevelAnimals() const {
    std::vector<Ref<GameObject>> animals;
    // Handlers append to the list passed by reference; with none connected it stays empty and the
    // callers' loops do nothing.
    findLevelAnimals.Emit(animals);
    return animals;
}

void Gameplay_Manager::night_vision() {
    night_pressed = true;
    Show(gun_cam, false);
    for (auto& animal : LevelAnimals())
        if (animal) Debug::Log("3132");
}

void Gameplay_Manager::night_vission_off() {
    night_pressed = false;
    Show(gun_cam, true);
    for (auto& animal : LevelAnimals()) {
        if (!animal) continue;
        auto* look = animal->GetComponent<night_vission_shader_change>();
        // Puts back the material named in the animal's own component; animals without that
        // component or its target are left alone.
        if (look && look->object_to_change) look->object_to_change->material = look->shader_;
    }
}

void Gameplay_Manager::for_music_on() {
    AudioListener::SetVolume(1);
}

void Gameplay_Manager::for_music_off() {
    AudioListener::SetVolume(0);
}

void Gameplay_Manager::for_sound_on() {
    MenuChoices::sound_pressd = true;  // the main menu's sound_pressd
}

void Gameplay_Manager::for_sound_off() {
    MenuChoices::sound_pressd = false;
}

// Brings the normal view back after a shot. Show skips unset references, so a scene lacking some
// of these objects still gets the rest restored.
void Gameplay_Manager::after_shot() {
    Show(great_job, true);
    Show(autofire_, true);
    fire_pressed = false;
    Show(cross_img, true);
    Show(player, true);
    Show(hud_, true);
    Show(kill_tag, false);
}

void Gameplay_Manager::level_fail() {
    Debug::Log("level fail");
    if (LevelManager* flow = LevelManager::Instance()) flow->TestLoseBtnClick();
    // The level flow hears of the loss first; the rig is hidden later by the coroutine, so this
    // call returns without waiting.
    StartCoroutine(off_player());
}

Sequence Gameplay_Manager::off_player() {
    // Measured in real time, so the rig still disappears if the game's time scale is 0.
    co_await WaitForSecondsRealtime(0.5);
    Show(player, false);
}

void Gameplay_Manager::level_restart() {
    SceneManager::LoadScene(Scenes::kGameplay);
}

void Gameplay_Manager::animasl_demo_scene() {
    SceneManager::LoadScene(Scenes::Animals);
}

void Gameplay_Manager::goto_mainmenu() {
    SceneManager::LoadScene(Scenes::MainMenu);
}

void Gameplay_Manager::ShowKillTag(const std::string& text, bool restart) {
    if (!kill_tag) return;
    if (auto* label = kill_tag->GetComponent<Text>()) label->text = text;
    // Without restart, a tag already on screen just changes its text. Hiding it first makes it
    // activate again, so whatever starts on activation plays from the beginning.
    if (restart) kill_tag->SetActive(false);
    kill_tag->SetActive(true);
}
