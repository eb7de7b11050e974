#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "gameplay/AutoFire.h"
#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/FPSMotor.h"
#include "platform/kits/GunBase.h"
#include "platform/physics/Collider.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/Selection.h"
#include "world/animal_spawner.h"

namespace {

constexpr float kMaxTurn = 12.0f;      // degrees a frame: a quick flick of the mouse
constexpr float kZoomBeyond = 25.0f;   // metres; nearer animals are shot without the scope
constexpr float kShootWithin = 80.0f;  // metres: a head is a fair mark through the scope
constexpr float kWalkBeyond = 45.0f;   // metres; farther ones are walked up to
constexpr float kRunBeyond = 90.0f;    // ... at a run
constexpr long kBlockedFrames = 20;    // aimed at a part hidden behind something: try another
constexpr long kStuckCheck = 60;       // frames between checks that a walk gets anywhere
constexpr long kSidestep = 45;         // frames of stepping aside around an obstacle
const char* const kParts[] = {"Head", "Heart", "Body"};  // vital first

const glm::vec4 kGreen{0, 1, 0, 1};

struct View {
    float yaw, pitch;
};

View ViewOf(const glm::vec3& d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(-d.y, flat))};
}

// Degrees between two views, treating yaw and pitch as a flat pair (small angles).
float Off(glm::vec2 a, glm::vec2 b) {
    glm::vec2 d = b - a;
    d.x = std::remainder(d.x, 360.0f) * std::cos(glm::radians(b.y));
    return glm::length(d);
}

bool Alive(const DamageManager* health) {
    return health && !health->IsPlayer && health->hp >= 1 && health->isActiveAndEnabled() &&
           health->gameObject()->activeInHierarchy();
}

bool IsShown(const Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
}

void Press(std::string_view button, bool down) {
    Input::SetButton(button, down);
}

}  // namespace

Bot::Bot(std::string label, bool freeHunting)
    : label_(std::move(label)), free_(freeHunting), sidestepFrames_(kSidestep) {}

glm::vec2 Bot::LookInput(glm::vec2 current, glm::vec2 wanted, float sensitivity, float maxStep) {
    if (!(std::abs(sensitivity) > 1e-6f) || !std::isfinite(sensitivity)) return glm::vec2(0.0f);
    glm::vec2 turn = wanted - current;
    turn.x = std::remainder(turn.x, 360.0f);
    if (!std::isfinite(turn.x) || !std::isfinite(turn.y)) return glm::vec2(0.0f);
    const float length = glm::length(turn);
    if (length > maxStep) turn *= maxStep / length;
    // The motor adds Mouse X to the yaw and takes Mouse Y off the pitch.
    return {turn.x / sensitivity, -turn.y / sensitivity};
}

void Bot::Release() {
    Press("Fire1", false);
    Press("Fire2", false);
    Input::SetKey(KeyCode::R, false);
    Input::SetKey(KeyCode::LeftShift, false);
    Input::SetAxis("Mouse X", 0);
    Input::SetAxis("Mouse Y", 0);
    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 0);
    pending_ = glm::vec2(0.0f);
}

Button* Bot::Shown(const char* name) {
    if (buttons_.empty())
        for (GameObject* root : World::Get().Roots())
            root->Walk([this](GameObject& o) {
                if (auto* button = o.GetComponent<Button>()) buttons_.emplace(o.name, button);
            });
    auto it = buttons_.find(name);
    if (it == buttons_.end() || !it->second) return nullptr;
    Button* button = it->second.Get();
    return button->CanClick() ? button : nullptr;
}

void Bot::Finish(bool won, std::string why) {
    over_ = true;
    won_ = won;
    why_ = std::move(why);
    endTime_ = static_cast<double>(frames_) * World::Get().fixedStep;
}

void Bot::TimeUp() {
    timeUp_ = true;
    if (!over_) CheckOutcome();
}

void Bot::Frame() {
    ++frames_;
    pendingApplied_ = pending_;
    Release();
    if (over_) return;
    if (World::Get().loads() != loads_) {
        loads_ = World::Get().loads();
        buttons_.clear();
    }
    CheckOutcome();
    if (over_ || Dismiss()) return;
    Hunt();
}

// The panels that stand between the player and the hunt, in the order they come.
bool Bot::Dismiss() {
    if (Shown("not_enough_coins_close")) {
        Finish(false, "out of bullets or time, and too few coins to refill");
        return true;
    }
    for (const char* name : {"HideInstruction", "HideInstruction_1", "skip_taturial", "start_game",
                             "deduction_from_coins"})
        if (Button* button = Shown(name)) {
            // Inside the frame's input step, where the window's clicks land too.
            button->Click();
            return true;
        }
    return false;
}

void Bot::CheckOutcome() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    // The health the animals bite: the rider's jeep's in safari.
    const DamageManager* self =
        level->PlayerMain ? level->PlayerMain->root()->GetComponent<DamageManager>() : nullptr;
    const bool killed = self && self->hp < 1;
    auto why = [&] {
        if (killed) return std::string("killed by the animals");
        if (level->LevelTime <= 0) return std::string("out of time");
        return std::string("the level failed");
    };
    if (!free_) {
        if (IsShown(level->Game_Elements.LevelComplete))
            Finish(true, "");
        else if (IsShown(level->Game_Elements.LevelFailed))
            Finish(false, why());
        else if (timeUp_)
            Finish(false, "still hunting at the time limit");
        return;
    }
    // Free hunting: count the map and the kills; the run ends at its time limit.
    std::vector<Ref<DamageManager>> living;
    int onMap = 0;
    for (DamageManager* health : GameObject::FindObjectsOfType<DamageManager>()) {
        if (health->IsPlayer || !health->gameObject()->activeInHierarchy()) continue;
        ++onMap;
        if (Alive(health)) living.emplace_back(health);
    }
    for (auto& was : living_)
        if (!Alive(was.Get())) ++kills_;
    living_ = std::move(living);
    onMap_ = onMap;
    if (level->LevelActivated() && onMap > 0)
        fewest_ = fewest_ < 0 ? onMap : std::min(fewest_, onMap);
    if (killed)
        Finish(false, why());
    else if (timeUp_)
        Finish(fewest_ >= animal_spawner::kFirstSpawn && kills_ > 0, "");
}

bool Bot::PickTarget(const glm::vec3& eye, Target& out) {
    auto distance = [&](GameObject* animal) {
        return glm::distance(eye, animal->transform.Position());
    };
    GameObject* nearest = nullptr;
    float best = 0;
    for (DamageManager* health : GameObject::FindObjectsOfType<DamageManager>()) {
        if (!Alive(health)) continue;
        const float d = distance(health->gameObject());
        if (!nearest || d < best) {
            nearest = health->gameObject();
            best = d;
        }
    }
    if (!nearest) return false;
    // Stay on the animal in hand unless another has come much nearer.
    GameObject* current = target_.Get();
    const auto* health = current ? current->GetComponent<DamageManager>() : nullptr;
    if (!Alive(health) || distance(current) > 1.3f * best + 2.0f) {
        if (current != nearest) {
            part_ = 0;
            blockedFrames_ = 0;
        }
        target_ = nearest;
        current = nearest;
    }
    out.animal = current;
    out.point = current->transform.Position();
    out.radius = 0.3f;
    for (int tries = 0; tries < 3; ++tries) {
        GameObject* part = current->FindChild(kParts[(part_ + tries) % 3]);
        auto* collider = part ? part->GetComponent<Collider>() : nullptr;
        if (!collider || !part->activeInHierarchy()) continue;
        const BoundingBox box = collider->Bounds();
        out.point = box.center;
        out.radius = std::min({box.extents.x, box.extents.y, box.extents.z});
        part_ = (part_ + tries) % 3;
        break;
    }
    return true;
}

void Bot::Walk(float along, const glm::vec3& position) {
    // A walk that gets nowhere has met a tree or a wall: step aside, each time
    // the other way and twice as far, so that an edge on either side is found.
    if (frames_ - walkCheck_ >= kStuckCheck) {
        const glm::vec3 moved = position - walkFrom_;
        if (glm::length(glm::vec2(moved.x, moved.z)) < 1.0f) {
            sidestepUntil_ = frames_ + sidestepFrames_;
            sidestepFrames_ = std::min(2 * sidestepFrames_, 8 * kSidestep);
            sidestep_ = -sidestep_;
        }
        walkFrom_ = position;
        walkCheck_ = frames_;
    }
    if (frames_ < sidestepUntil_)
        Input::SetAxis("Horizontal", sidestep_);
    else
        Input::SetAxis("Vertical", 1);
    if (along > kRunBeyond) Input::SetKey(KeyCode::LeftShift, true);
}

void Bot::Hunt() {
    if (!(Time::timeScale > 0)) return;  // a frozen game: the finisher's flight, a panel
    LevelManager* level = LevelManager::Instance();
    AutoFire* aim = Present(AutoFire::instance);
    GameObject* player = level ? level->PlayerMain.Get() : nullptr;
    if (!level || !level->LevelActivated() || !player || !player->activeInHierarchy() || !aim ||
        !aim->Shootpoint)
        return;
    auto* motor = player->GetComponent<FPSMotor>();
    auto* guns = player->GetComponent<GunHanddle>();
    GunBase* gun = guns ? guns->CurrentGun() : nullptr;
    if (!motor || !gun) return;

    const Transform& eye = aim->Shootpoint->transform;
    const View now = ViewOf(eye.Forward());
    const glm::vec2 current{now.yaw, now.pitch};

    const bool ready = gun->Active && gun->gunState == 0 && gun->AmmoIn >= 1 &&
                       gun->timefire + gun->FireRate < Time::time();
    if (gun->AmmoPack == 0 && gun->Clip <= 0 && gun->AmmoIn < 1) {
        Finish(false, "the rifle is out of rounds");
        return;
    }
    // R with the chamber empty, or the magazine empty while nothing is in the sights.
    auto reload = [&](bool sighted) {
        const bool due = gun->gunState == 0 && (gun->AmmoIn < 1 || (gun->Clip <= 0 && !sighted));
        if (due) Input::SetKey(KeyCode::R, true);
        return due;
    };

    Target target;
    if (!PickTarget(eye.Position(), target)) {
        reload(false);
        return;
    }
    // Where the part will be when this frame's shot goes: it moves on as it did.
    const double dt = Time::deltaTime();
    glm::vec3 lead{0.0f};
    if (target.animal == leadOf_.Get() && leadPart_ == part_ && leadFrame_ == frames_ - 1 && dt > 0)
        lead = target.point - leadFrom_;
    leadOf_ = target.animal;
    leadFrom_ = target.point;
    leadPart_ = part_;
    leadFrame_ = frames_;
    target.point += lead;

    const glm::vec3 toward = target.point - eye.Position();
    const float distance = glm::length(toward);
    const View want = ViewOf(toward);
    const float limit = std::abs(motor->PitchLimit);
    const glm::vec2 wanted{want.yaw, std::clamp(want.pitch, -limit, limit)};
    // Last frame's look is applied by the motor in this frame, before the shot.
    const glm::vec2 shotView = current + pendingApplied_;
    const glm::vec2 look = LookInput(shotView, wanted, motor->Sensitivity, kMaxTurn);
    Input::SetAxis("Mouse X", look.x);
    Input::SetAxis("Mouse Y", look.y);
    pending_ = {look.x * motor->Sensitivity, -look.y * motor->Sensitivity};

    const float tolerance =
        std::max(0.02f, glm::degrees(std::atan2(target.radius * 0.6f, std::max(distance, 0.1f))));
    const bool aligned = Off(current, wanted) < tolerance && Off(shotView, wanted) < tolerance;
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    const bool clear = hud && hud->cross_img && hud->cross_img->color == kGreen;

    if (aligned && !clear) {
        // Lined up on a part that something hides: the next part, then a walk around.
        if (++blockedFrames_ % kBlockedFrames == 0) part_ = (part_ + 1) % 3;
    } else if (aligned) {
        blockedFrames_ = 0;
        sidestepFrames_ = kSidestep;
    }

    // The scope steps through its levels and back to none: a press that stepped
    // past the last one is followed by another.
    if (reload(Off(current, wanted) < 10.0f)) {
        // the reload takes its time; aim on meanwhile
    } else if (ready && distance > kZoomBeyond && !gun->Zooming && zoomPresses_ < 2 &&
               Off(current, wanted) < 10.0f) {
        Press("Fire2", true);
        ++zoomPresses_;
    } else if (ready && aligned && clear && distance < kShootWithin) {
        Press("Fire1", true);
        zoomPresses_ = 0;
    }

    const bool onVehicle =
        Selection::IsFreeHunting()
            ? Selection::IsFreeSafari()
            : Selection::SelectedSet() &&
                  Selection::ModeOf(*Selection::SelectedSet()) == Selection::kSafari;
    const glm::vec3 flat{toward.x, 0, toward.z};
    const float along = glm::length(flat);
    const bool hidden = blockedFrames_ >= 3 * kBlockedFrames;
    if (!onVehicle && (along > kWalkBeyond || (hidden && along > 3.0f)))
        Walk(along, player->transform.Position());
    else
        walkCheck_ = frames_, walkFrom_ = player->transform.Position();
}

bool Bot::Won() const {
    return won_;
}

std::string Bot::Report() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", endTime_);
    std::string line = "bot: " + label_;
    if (free_) {
        line += " hunted " + std::to_string(kills_) + (kills_ == 1 ? " animal" : " animals") +
                " in " + seconds + " s, " + std::to_string(onMap_) + " on the map (fewest " +
                std::to_string(std::max(fewest_, 0)) + ")";
        if (!why_.empty()) line += ", stopped: " + why_;
        return line;
    }
    line += std::string(won_ ? " complete" : " failed") + " in " + seconds + " s";
    if (!won_ && !why_.empty()) line += ": " + why_;
    return line;
}

int RunBot(const std::string& label, bool freeHunting, double limitSeconds, std::ostream& out) {
    World& world = World::Get();
    Bot bot(label, freeHunting);
    world.onInput = [&bot] { bot.Frame(); };
    const long frames = std::lround(limitSeconds / world.fixedStep);
    for (long i = 0; i < frames && !bot.Over() && !Application::quitRequested(); ++i) world.Step();
    if (!bot.Over()) bot.TimeUp();
    world.onInput = nullptr;
    out << bot.Report() << '\n';
    return bot.Won() ? 0 : 1;
}
