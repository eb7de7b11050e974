#include "state/ModeSelection.h"

void ModeSelection::OnEnable() {
    instance = std::static_pointer_cast<ModeSelection>(shared_from_this());
}

ModeSelection& ModeSelection::Current() {
    if (!instance) instance = std::make_shared<ModeSelection>();
    return *instance;
}
