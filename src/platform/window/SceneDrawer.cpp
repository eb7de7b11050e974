#include "platform/window/SceneDrawer.h"

// Placeholder until the drawer lands.
struct SceneDrawer::Impl {};
SceneDrawer::SceneDrawer() : impl_(std::make_unique<Impl>()) {}
SceneDrawer::~SceneDrawer() = default;
bool SceneDrawer::Init(std::string&) {
    return true;
}
void SceneDrawer::Draw(int, int) {}
SceneDrawer::Stats SceneDrawer::LastFrame() const {
    return {};
}
bool SaveFramebufferPng(const std::string&, int, int, std::string& error) {
    error = "not built yet";
    return false;
}
