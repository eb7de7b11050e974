#include "gameplay/night_vission_shader_change.h"

void night_vission_shader_change::OnEnable() {}
void night_vission_shader_change::Update() {}
void night_vission_shader_change::OnDisable() {}
void night_vission_shader_change::References(RefVisitor&) {}
