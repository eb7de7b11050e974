#include "platform/kits/AS_Manager.h"

void AS_Manager::Awake() {}
void AS_Manager::References(RefVisitor&) {}
AS_Environment* AS_Manager::Environment() {
    return nullptr;
}
