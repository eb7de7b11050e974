#include "platform/kits/NpcAI.h"

void NpcAI::Awake() {}
void NpcAI::Update() {}
void NpcAI::References(RefVisitor&) {}
Sequence NpcAI::Attack() {
    co_return;
}
