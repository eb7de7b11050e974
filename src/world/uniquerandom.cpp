#include "world/uniquerandom.h"
