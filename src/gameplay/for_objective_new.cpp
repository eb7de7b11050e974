/*
 * Publishes the component through instance on Awake; the last one awakened wins.
 */
#include "gameplay/for_objective_new.h"

void for_objective_new::Awake() {
    instance = std::static_pointer_cast<for_objective_new>(shared_from_this());
}
