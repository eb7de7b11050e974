/*
 * Steps an index through the materials, puts the chosen one on the preview gun, and leaves for the
 * neighbouring scene after a delay. RightFun and LeftFun only move index_; ApplyMaterial checks it
 * before use. Both scene buttons go through MoveOn, which lets one load start.
 */
#include "frontend/GunSelection.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/store/PrefsStore.h"
#include "state/PrefsKeys.h"

void GunSelection::OnEnable() {
    instnace = std::static_pointer_cast<GunSelection>(shared_from_this());
}

void GunSelection::References(RefVisitor& v) {
    v(gun);
    v(loading);
    v(coins);
    v(price);
    v(buy_btn);
    v(leftButton);
    v(RightButton);
}

void GunSelection::Update() {
    if (coins) coins->text = " " + std::to_string(PrefsStore::Current().Get(Keys::mycoins));
}

void GunSelection::RightFun() {
    const int count = static_cast<int>(new_texures.size());
    // Wraps at the end: with 3 materials the index goes 0, 1, 2, 0. An index out of range also
    // restarts at 0.
    index_ = index_ >= 0 && index_ < count - 1 ? index_ + 1 : 0;
    ApplyMaterial();
}

void GunSelection::LeftFun() {
    const int count = static_cast<int>(new_texures.size());
    // Wraps the other way, 2, 1, 0, 2. An empty list gives -1, which ApplyMaterial catches and
    // sets back to 0.
    index_ = index_ > 0 && index_ <= count - 1 ? index_ - 1 : count - 1;
    ApplyMaterial();
}

void GunSelection::ApplyMaterial() {
    if (index_ < 0 || index_ >= static_cast<int>(new_texures.size())) {
        Debug::Warn("GunSelection: material " + std::to_string(index_) + " is not one of the " +
                    std::to_string(new_texures.size()) + " in new_texures");
        index_ = 0;
        return;
    }
    if (!gun) return;
    const std::string& material = new_texures[static_cast<size_t>(index_)];
    if (auto* body = gun->GetComponent<Renderer>()) body->material = material;
    if (GameObject* part = gun->GetChild(0))
        if (auto* r = part->GetComponent<Renderer>()) r->material = material;
}

void GunSelection::select_btn() {
    MoveOn(+1);
}

void GunSelection::back_btn() {
    MoveOn(-1);
}

void GunSelection::MoveOn(int step) {
    // Nothing in this class clears moving_, so a component starts at most one load, forward or
    // back.
    if (moving_) return;
    moving_ = true;
    if (loading) loading->SetActive(true);
    // The target is worked out at the tap, not after the wait: from build index 3, select_btn
    // loads 4 and back_btn loads 2.
    StartCoroutine(LoadAfterDelay(SceneManager::GetActiveScene().buildIndex + step));
}

Sequence GunSelection::LoadAfterDelay(int buildIndex) {
    co_await WaitForSeconds(delay);
    SceneManager::LoadScene(buildIndex);
}
