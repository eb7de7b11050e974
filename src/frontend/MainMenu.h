#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"
#include "state/MenuChoices.h"

// The main menu: the balance, play, the settings, links, and the back key
// closing the open sub-panel.
class MainMenu : public Component {
  public:
    static inline std::shared_ptr<MainMenu> instance;  // set when the menu becomes active
    // The last music choice, shared with the HUD's sound buttons; not read.
    static inline bool& sound_pressd = MenuChoices::sound_pressd;

    Ref<Text> coins;
    Ref<Text> coins1;
    Ref<GameObject> bg_music;  // shown while the background music plays
    Ref<GameObject> _loading;  // the loading overlay the play-through-loading button shows
    Ref<GameObject> mainmenu_;
    Ref<GameObject> setting_;
    Ref<GameObject> rateus_;
    Ref<GameObject> store_;
    Ref<GameObject> daily_reward_panel;
    Ref<GameObject> RateUs;
    Ref<GameObject> ExitDialog;
    Ref<GameObject> exit_;
    std::string sceneName = "BusSelection";  // not used
    bool ifScene = false;                    // not used

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void References(RefVisitor& v) override;

    void PlayBtn();
    // Aims the loading overlay at the mode screen; the same button shows it.
    void PlayWithLoading();
    void Exit();
    void open_URL(const std::string& link_);
    void for_music_on();
    void for_music_off();
    void for_sound_on();
    void for_sound_off();
    // The settings' sensitivity slider: the HUD's sensitivity change, while a
    // HUD is in the scene; nothing otherwise.
    void for_slider();
    void MoreFunBtn() {}

  private:
    // Hides `panel` and shows the main panel when `panel` is open.
    bool CloseIfShown(const Ref<GameObject>& panel);

    static inline StaticReset reset_{[] { instance.reset(); }};
};
