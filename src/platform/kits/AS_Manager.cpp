/*
 * Awake looks the environment up once and Environment() serves that result, giving null while no
 * manager is registered.
 */
#include "platform/kits/AS_Manager.h"

void AS_Manager::Awake() {
    instance = std::static_pointer_cast<AS_Manager>(shared_from_this());
    environment = GameObject::FindObjectOfType<AS_Environment>(true);
}

void AS_Manager::References(RefVisitor& v) {
    v(environment);
}

AS_Environment* AS_Manager::Environment() {
    return instance ? instance->environment.Get() : nullptr;
}
