/*
 * Creates the shared state on first use, with its default values.
 */
#include "state/GameManager.h"

GameManager& GameManager::Instance() {
    if (!instance) instance.reset(new GameManager());
    return *instance;
}
