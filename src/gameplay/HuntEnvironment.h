#pragma once

// Where the hunt takes place, for everything that looks or sounds like the
// place (scenery, ground, sky, music, windscreen, footsteps): the selected
// environment in a level mode, and in free hunting the variant's own, which
// free hunting picks without ever writing index_envirnment.
namespace HuntEnvironment {

// index_envirnment as it is, or the free-hunting variant's environment.
int Current();
bool IsSnow();

}  // namespace HuntEnvironment
