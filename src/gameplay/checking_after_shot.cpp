#include "gameplay/checking_after_shot.h"
