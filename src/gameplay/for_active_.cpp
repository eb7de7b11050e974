#include "gameplay/for_active_.h"

void for_active_::OnEnable() {}
void for_active_::go() {}
void for_active_::gun_off() {}
void for_active_::after_hit() {}
void for_active_::References(RefVisitor&) {}
Sequence for_active_::PartSeparation() {
    co_return;
}
