#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Signal.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class GunBase;

// The gameplay scene's HUD controller. It owns the on-screen objects that the
// shot, the kill and the level flow switch on and off, sets the scene up for
// the selected environment and gun, and handles the HUD's buttons.
class Gameplay_Manager : public Component {
  public:
    static inline std::shared_ptr<Gameplay_Manager> instance;  // set when it becomes active

    Ref<GameObject> jeep;  // the safari vehicle
    Ref<GameObject> zoom_sound;
    Ref<GameObject> slider_zoom_sound;
    Ref<GameObject> my_gun;  // its renderer and its first child's take the gun's material
    std::vector<std::string> new_texture;  // material per gun of the shop
    Ref<GameObject> foot_step_sound;       // child 0 jungle, child 1 snow
    Ref<GameObject> envirment_;            // scenery variants: child 0 jungle, child 1 snow
    Ref<GameObject> scope;
    bool zoom_pressed = false;
    bool fire_pressed = false;
    Ref<GameObject> autofire_;
    bool night_pressed = false;
    Ref<GameObject> great_job;
    Ref<GameObject> player;    // the player's visible rig
    Ref<GameObject> kill_tag;  // praise text, carries a Text
    Ref<Slider> senstvit_slider;
    Ref<GameObject> hud_;
    Ref<GameObject> gun;  // carries the kit gun
    Ref<Image> cross_img;
    Ref<GameObject> gun_cam;
    Ref<GameObject> hit_effect;
    Ref<Slider> slider_;  // zoom slider
    int last_pressed = 0;
    bool uncounted_animal = false;
    // Fills in the hand-placed animals of the level on show, for night vision.
    // The level's scenery lives in the world, which the HUD does not see: the
    // scene wires the answer.
    Signal<void(std::vector<Ref<GameObject>>& animals)> findLevelAnimals;

    void OnEnable() override;
    void References(RefVisitor& v) override;

    void for_zoom();
    // Puts the zoom slider where the gun's zoom is (0 when not zooming, else the
    // middle of its level's band), without running the slider's actions: the
    // wheel and the right button zoom the gun itself.
    void FollowZoom();
    void for_night_button();
    void night_vision();
    void night_vission_off();
    void senstivity_change();
    void reset_slider_values();
    void for_music_on();
    void for_music_off();
    void for_sound_on();
    void for_sound_off();
    // Shows scenery child n (0 jungle, 1 snow) and hides the others.
    void enable_env_free_mode(int n);
    void after_shot();
    void level_fail();
    void level_restart();
    void animasl_demo_scene();
    void goto_mainmenu();
    void outline_shader_on() {}
    void outline_shader_off() {}
    void time_for() {}

    // Sets kill_tag's text and restarts it (hide, show).
    void ShowKillTag(const std::string& text, bool restart);

  private:
    GunBase* KitGun() const;  // the kit gun on `gun`, or null
    std::vector<Ref<GameObject>> LevelAnimals() const;
    Sequence off_player();
    static inline StaticReset reset_{[] { instance.reset(); }};
};
