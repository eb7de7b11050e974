/*
 * Drives the vehicle carousel: a button press moves a wrapping index, PlayerNumber follows as that
 * index plus one, and the lock, price, balance and specification panel are redrawn from it. Update
 * eases the camera toward the vehicle at the index, so the panels change at once while the view
 * catches up over later frames. activeObjectIdx and PlayerNumber must change together, because the
 * camera uses the first while price, ownership and panels use the second.
 */
#include "frontend/PlayerSelection.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PrefsStore.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void PlayerSelection::References(RefVisitor& v) {
    v(Players);
    v(specs);
    v(lockImage);
    v(buyButton);
    v(price);
    v(totalEarning);
    v(leftButton);
    v(RightButton);
}

void PlayerSelection::OnEnable() {
    // Shown again on the same screen, it starts from vehicle 1 in every part:
    // the camera and the panel follow the number.
    activeObjectIdx = 0;
    PlayerNumber = 1;
    Preferences::Instance().Player1(1);
    SetLock();
    SetSpecsAndGUn();
}

int PlayerSelection::Owned() const {
    return PrefsStore::Current().GetInt(Keys::VehicleOwned(PlayerNumber),
                                        Keys::kVehicleOwnedAbsent);
}

// The pointer leads into the prices vector, so use it at once and don't keep it across a change to
// that vector. Vehicle 3 reads prices[2].
const int* PlayerSelection::Price() const {
    const int k = PlayerNumber - 1;
    if (k < 0 || k >= static_cast<int>(prices.size())) {
        Debug::Warn("PlayerSelection: vehicle " + std::to_string(PlayerNumber) + " has no price (" +
                    std::to_string(prices.size()) + " prices)");
        return nullptr;
    }
    return &prices[static_cast<size_t>(k)];
}

// Ownership is read from the store on every call, so callers must set PlayerNumber, and save a
// purchase, before calling. The balance is rewritten whichever branch runs, which is how a
// purchase shows its lower total.
void PlayerSelection::SetLock() {
    const int owned = Owned();
    if (owned == 1) {
        Show(lockImage, false);
        Show(buyButton, false);
        if (price) price->text = "Owned";
    } else if (owned == 0) {
        if (const int* p = Price()) {
            if (price) price->text = std::to_string(*p);
            Show(lockImage, true);
            Show(buyButton, true);
        }
    }
    if (totalEarning) totalEarning->text = std::to_string(Preferences::Instance().Coins());
}

void PlayerSelection::SetSpecsAndGUn() {
    const size_t count = std::min(Players.size(), specs.size());
    // Hiding comes before showing, or the chosen panel would be switched off again. The shorter
    // list bounds the loop, so lists of unequal length are not read past their end.
    for (size_t k = 0; k < count; ++k) Show(specs[k], false);
    const int k = PlayerNumber - 1;
    if (k >= 0 && k < static_cast<int>(specs.size()))
        Show(specs[static_cast<size_t>(k)], true);
    else
        Debug::Warn("PlayerSelection: vehicle " + std::to_string(PlayerNumber) +
                    " has no specification panel (" + std::to_string(specs.size()) + " panels)");
}

void PlayerSelection::Move(int step) {
    const int count = static_cast<int>(Players.size());
    if (count <= 0) {
        Debug::Warn("PlayerSelection: no vehicles (Players) to move through");
        return;
    }
    // Wraps both ways; a position outside the list starts from its nearer end.
    activeObjectIdx = std::clamp(activeObjectIdx, 0, count - 1) + step;
    // With 4 vehicles, a step right from index 3 gives 4 and wraps to 0; a step left from 0 gives
    // -1 and wraps to 3.
    if (activeObjectIdx >= count) activeObjectIdx = 0;
    if (activeObjectIdx < 0) activeObjectIdx = count - 1;
    // Set before the two redraws, since both look up their vehicle by this number.
    PlayerNumber = activeObjectIdx + 1;
    SetLock();
    SetSpecsAndGUn();
}

void PlayerSelection::RightFun() {
    Move(+1);
}

void PlayerSelection::LeftFun() {
    Move(-1);
}

void PlayerSelection::BuyButton() {
    const int* p = Price();
    if (!p) return;
    Preferences& record = Preferences::Instance();
    // A balance equal to the price is enough: 500 coins buy a 500-coin vehicle and leave 0. The
    // ownership test keeps a second press from charging again.
    if (record.Coins() >= *p && Owned() == 0) {
        Show(buyButton, false);
        record.Coins(record.Coins() - *p);
        PrefsStore::Current().SetInt(Keys::VehicleOwned(PlayerNumber), 1);
        SetLock();
    } else {
        Debug::Log("YOU DON HAVE ENOUGH  CASH");
    }
}

void PlayerSelection::SelectVehicle() {
    if (Owned() == 1)
        SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex + 1);
    else
        Debug::Log("Please puy the Bus first");
}

void PlayerSelection::BackButton() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex - 1);
}

void PlayerSelection::Update() {
    if (activeObjectIdx < 0 || activeObjectIdx >= static_cast<int>(Players.size())) {
        if (!glideWarned_)
            Debug::Warn("PlayerSelection: vehicle " + std::to_string(activeObjectIdx + 1) +
                        " is not one of the " + std::to_string(Players.size()) +
                        " Players; the camera stays");
        glideWarned_ = true;
        return;
    }
    glideWarned_ = false;
    const Ref<GameObject>& vehicle = Players[static_cast<size_t>(activeObjectIdx)];
    if (!vehicle) return;
    Transform& camera = transform();
    const Transform& shown = vehicle->transform;
    // The camera aims for a point 15 units back along its own forward direction, plus the offset.
    // That direction still comes from the rotation set on an earlier frame, so the rotation copied
    // below affects the target only from the next frame.
    const glm::vec3 target = shown.Position() - camera.Forward() * 15.0f + cameraOffset;
    // A long frame arrives, it does not overshoot.
    const float t = std::clamp(static_cast<float>(Time::deltaTime()) * CameraSpeed, 0.0f, 1.0f);
    // At speed 5 a 0.02 s frame covers a tenth of the remaining distance; a 0.3 s frame gives 1.5,
    // clamped to 1, and lands on the target.
    camera.SetPosition(glm::mix(camera.Position(), target, t));
    camera.SetRotation(shown.Rotation());
}
