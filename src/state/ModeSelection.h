#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/core/StaticState.h"
#include "platform/store/PrefsStore.h"

class GameObject;
class Preferences;

// The mode and environment screen's component. It holds the player's selection,
// which every later scene reads through `instance`: the latest screen to become
// active wins, and the object stays readable after its scene is gone.
class ModeSelection : public Component {
  public:
    static inline std::shared_ptr<ModeSelection> instance;
    // The selection to play with: the registered one, or a default one (deer,
    // jungle) when no mode screen has run in this process.
    static ModeSelection& Current();

    int mode_index = 0;        // 0 deer, 1 dinosaur, 2 safari, 3 free hunting
    int index_envirnment = 0;  // 0 jungle, 1 snow
    int free_mode_index = 0;   // 0 to 5: deer, dinosaur, safari; each jungle then snow
    bool free_mode = false;    // a free-hunting variant was chosen

    // Continue buttons: the automatic one until the player taps a mode (an
    // environment), then the manual one.
    Ref<GameObject> mode_select_btn, mode_select_btn_auto;
    Ref<GameObject> env_select_btn, env_select_btn_auto;
    // The deer, safari and free hunting mode buttons; child 0 is the lock.
    Ref<GameObject> jungle_mode, safarimode, freemode;
    Ref<GameObject> unlock_text;  // the locked-mode message
    Ref<GameObject> coins;        // the balance
    Ref<GameObject> env_panel;    // environments of the level modes
    Ref<GameObject> env_free_mode;
    // Dinosaur, deer, safari, each jungle then snow; child 1 is the highlight.
    std::vector<Ref<GameObject>> All_Env;
    Ref<GameObject> canvas_ads_off;  // its ad trigger's banner goes when an environment is chosen
    bool mode_press = false;         // not used
    // Hides the banner of the ad trigger on canvas_ads_off; the scene wires it,
    // since the ads sit above this folder.
    Signal<void()> hide_banner;

    // One unlock of the table: when `open` holds for the stored progress, the
    // line is logged, the key set to 1 and the button opened.
    struct Unlock {
        PrefKey<int> key;
        std::string_view line;
        bool (*open)(const Preferences&);
    };
    static const std::array<Unlock, 3>& ModeUnlocks();  // deer, safari, free hunting
    static const std::array<Unlock, 3>& SnowUnlocks();  // dinosaur, deer, safari snow
    // Interactable, its lock (child 0) hidden. Nothing locks a button again.
    static void OpenButton(GameObject* button);
    // Mode numbers from scene data or a stored selection: 0 to 3, or one warning.
    static bool CheckMode(int mode, std::string_view who);

    void OnEnable() override;
    void Update() override;
    void References(RefVisitor& v) override;

    void mode_select(int number);
    void envment_panel_show(int auto_);
    void envirment(int env_index);
    void selctor_level();
    void load_levelselection();
    void free_mode_indexe(int number);
    void selctor_level_free();
    void back_btn();
    void message(const std::string& msg);
    void open_link(const std::string& link_);

    // All_Env entry i, or null after a warning when the scene has no such button.
    GameObject* EnvButton(int i) const;

  private:
    Sequence ShowEnvironmentPanel();
    Sequence LoadGunShop();
    Sequence Back();

    static inline StaticReset reset_{[] { instance.reset(); }};
};
