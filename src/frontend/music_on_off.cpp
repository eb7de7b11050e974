#include "frontend/music_on_off.h"
