#include "gameplay/Hit_Body.h"

void Hit_Body::OnEnable() {}
void Hit_Body::Start() {}
void Hit_Body::OnHit(const RaycastHit&, AS_BulletBase&) {}
void Hit_Body::References(RefVisitor&) {}
