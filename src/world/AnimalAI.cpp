#include "world/AnimalAI.h"

Sequence AnimalAI::Attack() {
    co_return;
}
