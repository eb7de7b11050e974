#include "platform/ui/UiPointer.h"

// Placeholder until the pointer lands.
Widget* UiPointer::TopmostAt(glm::vec2) {
    return nullptr;
}
bool UiPointer::Press(glm::vec2) {
    return false;
}
void UiPointer::Move(glm::vec2) {}
void UiPointer::Release(glm::vec2) {}
bool UiPointer::Captured() {
    return false;
}
void UiPointer::Cancel() {}
