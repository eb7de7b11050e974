#include "state/ModeSelection.h"

void ModeSelection::OnEnable() {
    instance = std::static_pointer_cast<ModeSelection>(shared_from_this());
}
