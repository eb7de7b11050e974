#include "platform/window/UiDrawer.h"

// Placeholder until the drawer lands.
struct UiDrawer::Impl {};
UiDrawer::UiDrawer() : impl_(std::make_unique<Impl>()) {}
UiDrawer::~UiDrawer() = default;
bool UiDrawer::Init(std::string&) {
    return true;
}
void UiDrawer::Draw(int, int, const Letterbox&) {}
