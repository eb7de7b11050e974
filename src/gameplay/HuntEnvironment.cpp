/*
 * Free hunting uses its variant's environment; while no variant is set, Current falls back to the
 * mode's index_envirnment, as level modes do.
 */
#include "gameplay/HuntEnvironment.h"

#include "state/ModeSelection.h"
#include "state/Selection.h"

namespace HuntEnvironment {

int Current() {
    if (Selection::IsFreeHunting())
        if (const auto variant = Selection::FreeVariant())
            return Selection::EnvironmentOf(*variant);
    return ModeSelection::Current().index_envirnment;
}

bool IsSnow() {
    return Current() == Selection::kSnow;
}

}  // namespace HuntEnvironment
